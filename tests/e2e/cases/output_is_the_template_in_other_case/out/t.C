int t;
