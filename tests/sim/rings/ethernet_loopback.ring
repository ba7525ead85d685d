# Devices reachable over UDP on loopback addresses (one socket each), for the
# Ethernet front end. The last has no Ethernet interface and stays out of discovery.
# id  type  signature  hw    fw    serial    options
0     69    auto       0040  00DD  D01-0001  pc  ip=127.0.0.2  mask=255.0.0.0  mac=26-61-E5-00-00-01  ethmode=1
1     69    auto       0040  00DD  D01-0002  ip=127.0.0.3  mask=255.0.0.0  mac=26-61-E5-00-00-02  ethmode=1
2     5     auto       0064  00DD  A01-0007
