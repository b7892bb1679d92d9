// Where tests find the source tree (fixtures, reference images) and write their output.
#pragma once

#include <string>

namespace testing_support {

// Absolute path of a file below the source tree, e.g. sourcePath("tests/golden/x.png").
std::string sourcePath(const std::string& relative);
// A fresh, empty folder below the build tree for one test process's files.
std::string scratchDir(const std::string& name);

}  // namespace testing_support
