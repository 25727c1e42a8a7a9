int app;
