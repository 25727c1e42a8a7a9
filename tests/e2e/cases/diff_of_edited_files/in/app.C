#include "app.H"
int main(void)
{
    puts("mine");
    return 0;
}
