// The library's worker threads, as one: the server connection, the download worker and the
// unzip worker.
#pragma once

namespace TzEngine {

// Stops and joins every worker (their processors go with them; what they posted and the
// main thread has not run yet is dropped on arrival). The drop handler lets go of the
// connection, so that the next game's NetException hooks the fresh one. Main thread.
void stopWorkers();

}  // namespace TzEngine
