/* myapp by The myapp authors of The myapp authors, makers, version 1.0.0.0 (1, 0, 0, 0) */
