# Three consistent devices: the PC device with a 16-output and a 16-input card, a card
# satellite and an FX device with MADI CAT groups, each with both fibre connections up and
# a healthy device's readings (the simulator's own). The server counts a card satellite as
# on one fibre whatever it reports, so ID 2 shows one connection. The outputs of ID 1 start
# at 0 dB. The system setup (the same on every device) gives the 1 Gb ring's 64 channels to
# 32 audio, 24 video (video channel 1, which ID 1 and ID 3 use) and 8 serial channels.
# id  type  signature  hw    fw    serial    options
0     5     auto       0064  00DD  A01-0005  pc  inputmap=020100000000000000000000000000000000000000000000  ports=0D550B00FFFFFFFFFFFFFFFFFFFFFFFF  analog@0=06060606060606060606060606060606  system=000400000000FFFF201808FFFFFFFF00
1     30    auto       0010  00DD  A01-0006  inputmap=020100000000000000000000000000000000000000000000  ports=0A5502FFFFFFFFFFFFFFFFFFFFFFFFFF  system=000400000000FFFF201808FFFFFFFF00
2     61    auto       0020  00DD  B02-0210  inputmap=020100000000000000000000000000000000000000000000  map@0=00000001FFFF  level@0=E6CCB6  system=000400000000FFFF201808FFFFFFFF00
