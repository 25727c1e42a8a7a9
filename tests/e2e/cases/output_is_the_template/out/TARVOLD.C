int TARVOLD;
