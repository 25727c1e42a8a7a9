int myapp_run(void);
