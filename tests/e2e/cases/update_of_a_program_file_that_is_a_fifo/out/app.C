int a2;
