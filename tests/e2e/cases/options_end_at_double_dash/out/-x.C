#include "-x.H"
int main(void) { return 0; }
