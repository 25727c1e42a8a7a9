int myapp:stream;
