int new;
