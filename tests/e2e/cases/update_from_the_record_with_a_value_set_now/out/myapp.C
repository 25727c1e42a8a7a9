/* myapp.C by Cy, 2023 */
int main(void) { return 0; }
/* mine */
