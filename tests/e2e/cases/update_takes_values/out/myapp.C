/* myapp, by Ada */
