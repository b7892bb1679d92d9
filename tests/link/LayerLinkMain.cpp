// The program of a layer's link check: it only has to link (see tests/CMakeLists.txt).
int main() {
    return 0;
}
