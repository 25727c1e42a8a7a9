int y;
