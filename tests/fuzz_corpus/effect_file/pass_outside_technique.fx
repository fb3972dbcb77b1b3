@pass 0 V F
