app
