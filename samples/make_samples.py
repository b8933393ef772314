#!/usr/bin/env python3
"""Generates the sample board in the forms both programs use.

board.txt / board.dri   the editor's form: every line ends in CR LF, the
                        drill table in whole mils ("T2C32").
DESKA.DRL / DESKA.dri   the terminal tool's form: a line break before each
                        record after the first, no final line break; the
                        drill table in millimetres ("T2 C0.8").

The board is 6 x 4 inches (coordinates in mils): DIP packages and a 2x20
pin header on the 100-mil grid, axial parts, TO-92 and TO-220 packages,
electrolytic capacitors, a terminal block, a potentiometer, vias and four
mounting holes.  Run it from any folder; it writes beside itself.
"""
import os

# T number -> diameter in millimetres
DRILLS = {1: 0.4, 2: 0.8, 3: 1.0, 4: 1.3, 5: 2.0, 6: 3.2}
holes = {t: [] for t in DRILLS}


def dip(x, y, pins, row=300):
    """Pin 1 at (x, y), pins going up the left row and down the right."""
    n = pins // 2
    for i in range(n):
        holes[2].append((x, y + 100 * i))
    for i in range(n):
        holes[2].append((x + row, y + 100 * (n - 1 - i)))


for k, (x, y) in enumerate([(800, 2600), (1300, 2600), (1800, 2600), (2300, 2600)]):
    dip(x, y, 14)
dip(2900, 2500, 16)
dip(3400, 2500, 16)
dip(1000, 500, 40, row=600)

for i in range(20):                       # resistors and diodes, 400-mil pitch
    x, y = 2200 + 150 * (i % 10), 600 + 700 * (i // 10)
    holes[2].append((x, y))
    holes[2].append((x, y + 400))

for i in range(4):                        # TO-92 transistors
    for p in range(3):
        holes[2].append((4200 + 300 * i + 100 * p, 1800))

for p in range(20):                       # 2x20 pin header
    holes[3].append((3900 + 100 * p, 3500))
    holes[3].append((3900 + 100 * p, 3600))
for i in range(6):                        # electrolytic capacitors
    holes[3].append((3900 + 250 * i, 1100))
    holes[3].append((3900 + 250 * i, 1200))
for p in range(3):                        # TO-220 regulator
    holes[3].append((5200 + 100 * p, 2500))

for p in range(3):                        # terminal block, 200-mil pitch
    holes[4].append((5500, 400 + 200 * p))
for p in range(3):                        # potentiometer
    holes[4].append((4600 + 200 * p, 2600))
holes[5] += [(4500, 2900), (5300, 2900)]  # its mounting lugs

holes[6] += [(200, 200), (5800, 200), (5800, 3800), (200, 3800)]

# Vias on the 50-mil grid, each at least 80 mils from every other hole.
taken = [xy for t in holes for xy in holes[t]]
vias = []
i = 0
while len(vias) < 100:
    x, y = 450 + 50 * ((i * 37) % 101), 350 + 50 * ((i * 53) % 67)
    i += 1
    if all((x - a) ** 2 + (y - b) ** 2 >= 80 ** 2 for a, b in taken):
        vias.append((x, y))
        taken.append((x, y))
holes[1] += sorted(vias, key=lambda p: (p[1], p[0]))

def tenths(mm):
    return int(mm / 0.00254 + 0.5)


here = os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    with open(os.path.join(here, name), "wb") as f:
        f.write(data.encode("ascii"))


write("board.txt", "".join(
    "T%d\r\n" % t + "".join("X%05dY%05d\r\n" % xy for xy in holes[t]) for t in DRILLS))
write("board.dri", "".join(
    "T%dC%d\r\n" % (t, int(tenths(mm) / 10 + 0.5)) for t, mm in DRILLS.items()))

records = []
for t in DRILLS:
    records.append("T%d" % t)
    records += ["X%05dY%05d" % xy for xy in holes[t]]
write("DESKA.DRL", "\r\n".join(records))
write("DESKA.dri", "".join("T%d C%s\r\n" % (t, mm) for t, mm in DRILLS.items()))

print("holes:", sum(len(v) for v in holes.values()),
      {t: len(v) for t, v in holes.items()})
