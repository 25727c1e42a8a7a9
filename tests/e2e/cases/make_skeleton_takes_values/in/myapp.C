/* myapp, by Ada Lovelace */
int version[] = {1, 2, 0, 7}; /* 1, 2, 0, 7 */
const char* v = "1.2.0.7";
const char* d = "Joe \"J\" & <Sons>"; /* Joe "J" & <Sons> */
