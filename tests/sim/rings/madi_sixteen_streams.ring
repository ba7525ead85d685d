# A MADI device of the 16-stream type behind the PC device.
# id  type  signature  hw    fw    serial    options
0     5     auto       0064  00DD  A01-0005  pc
4     119   auto       0030  00DD  C03-1234  special=0001000300050007000900110013001500170019002100230025002700290031
