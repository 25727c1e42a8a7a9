int app;
ONE (mine)
two
three
four
FIVE
