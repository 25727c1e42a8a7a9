/* myapp.C by Bob, 2023 */
int main(void) { return 0; }
/* mine */
