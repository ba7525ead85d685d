# The PC device alone on its port.
# id  type  signature  hw    fw    serial    options
0     5     auto       0064  00DD  A01-0005  pc
