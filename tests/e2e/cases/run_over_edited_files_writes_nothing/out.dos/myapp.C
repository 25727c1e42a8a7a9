/* myapp.C by Ada, 2023 */
int main(void) { return 0; }
