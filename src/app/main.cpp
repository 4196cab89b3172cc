#include <cstdio>
int main() { std::puts("chipfall"); return 0; }
