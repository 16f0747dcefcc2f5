#include <cstdio>
int main() { std::puts("Quintara"); return 0; }
