int APPX;
