int a;
<<<<<<< app.C
int mine;
||||||| OLD.DAT
int b;
=======
int c;
>>>>>>> NEW.DAT
