int app;
ONE (mine)
two
three
four
five
