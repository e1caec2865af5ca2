#include <cstdio>

int main() {
    std::puts("vantrel-sim: the economy simulator is not built yet.");
    return 0;
}
