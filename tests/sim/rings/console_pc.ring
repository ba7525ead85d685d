# The PC device left in console emulation (console connection 1, channel group 0): on
# RS232 it hears only the special-mode write, at 38400 baud.
# id  type  signature  hw    fw    serial    options
0     5     auto       0064  00DD  A01-0005  pc  console
1     6     auto       0001  00DD  A01-0006
