/* h, new */
