#!/usr/bin/env python3
"""Draws the new-network wizard's pictures (24-bit BMP): panels, controllers
and the cables between them for each network type and medium."""
import struct

W, H = 200, 200
WHITE, GREY, DARK, SCREEN, CABLE = (255, 255, 255), (170, 170, 170), (60, 60, 60), (40, 90, 190), (30, 30, 30)
BRANDS = [(40, 140, 60), (200, 110, 20), (150, 40, 150)]


class Picture:
    def __init__(self):
        self.px = [[WHITE] * W for _ in range(H)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(H, y1)):
            for x in range(max(0, x0), min(W, x1)):
                self.px[y][x] = colour

    def line(self, x0, y0, x1, y1, colour=CABLE, width=2):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i // steps
            y = y0 + (y1 - y0) * i // steps
            self.rect(x - width // 2, y - width // 2, x + (width + 1) // 2, y + (width + 1) // 2, colour)

    def panel(self, cx, cy, server=False):
        self.rect(cx - 18, cy - 14, cx + 18, cy + 14, DARK if server else GREY)
        self.rect(cx - 15, cy - 11, cx + 15, cy + 7, SCREEN)
        for k in range(3):
            self.rect(cx - 12 + k * 9, cy + 9, cx - 6 + k * 9, cy + 12, WHITE)

    def controller(self, cx, cy, colour):
        self.rect(cx - 16, cy - 10, cx + 16, cy + 10, DARK)
        for k in range(4):
            self.rect(cx - 14 + k * 7, cy - 8, cx - 9 + k * 7, cy + 8, colour)

    def save(self, path):
        body = bytearray()
        for row in reversed(self.px):
            for r, g, b in row:
                body += bytes((b, g, r))
        header = struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 24, 0, len(body), 2835, 2835, 0, 0)
        with open(path, 'wb') as f:
            f.write(header + info + body)


def servers_and_clients(servers, brands, path):
    p = Picture()
    bus = 110
    xs = [40 + i * 60 for i in range(3)]
    p.line(15, bus, 185, bus)
    for i in range(servers):
        p.line(xs[i], 40, xs[i], bus)
        p.controller(xs[i], 30, BRANDS[brands[i]])
        p.panel(xs[i], 80, server=True)
    for x in ([70, 130] if servers > 1 else [40, 100, 160]):
        p.line(x, bus, x, 150)
        p.panel(x, 160)
    p.save(path)


def rs485(path):
    p = Picture()
    spots = [(40, 50), (160, 50), (160, 150), (40, 150)]
    for (x0, y0), (x1, y1) in zip(spots, spots[1:]):
        for k in range(0, 4, 3):  # a pair of wires
            p.line(x0 + k, y0 + k, x1 + k, y1 + k, width=1)
    for x, y in spots:
        p.panel(x, y, server=(x, y) == spots[0])
    p.save(path)


def ethernet(path):
    p = Picture()
    hub = (100, 100)
    spots = [(40, 40), (160, 40), (40, 160), (160, 160)]
    for x, y in spots:
        p.line(hub[0], hub[1], x, y)
    p.rect(80, 92, 120, 108, DARK)
    for k in range(5):
        p.rect(84 + k * 7, 98, 88 + k * 7, 102, (80, 220, 80))
    for x, y in spots:
        p.panel(x, y, server=(x, y) == spots[0])
    p.save(path)


if __name__ == '__main__':
    servers_and_clients(1, [0], 'net-single-server.bmp')
    servers_and_clients(3, [0, 0, 0], 'net-multiple-servers.bmp')
    servers_and_clients(3, [0, 1, 2], 'net-mixed-servers.bmp')
    rs485('net-rs485.bmp')
    ethernet('net-ethernet.bmp')
