// The smallest C++ process worth comparing a start with: it prints one line and ends.
#include <iostream>

int main() {
    std::cout << "hello" << std::endl;
    return 0;
}
