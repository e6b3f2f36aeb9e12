#include <cstdio>

int main() {
    std::puts("Marble Journey: the window arrives with the presentation layer.");
    return 0;
}
