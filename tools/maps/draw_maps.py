#!/usr/bin/env python3
"""Draws the sources of the baked maps 6 and up: each track is a turtle walk of straight runs
and arcs (or a smooth curve through points), written as the Bezier control points bake_map
reads. Bridges at a track's own crossings, crossing zones of two tracks, tunnels, the end
zones and the ring that removes missed shots are placed from the drawn tracks, and every map
is checked against the screen before it is written: on the portrait screen, clear of the
score bar, the prop bar and the cannon's reach, and no two stretches of road on top of each
other except where a bridge or a crossing carries one over the other.

On the maps where the cannon turns it also places the round pads the player taps to move it
(`baseSpots`): on free ground between the two bars, clear of the road, the holes, the cannon
at its start and each other, lowest first, left and right and, where there is room, in the
middle. A map with room for fewer than two is refused. `--spots` places the pads of maps
drawn by hand (maps 1 to 5) by the same rule from their baked road.

    python3 tools/maps/draw_maps.py assets/levels          # writes map_6.json ... unbaked
    build/tools/bake_map assets/levels/map_{6..30}.json    # bakes the samples in place
    python3 tools/maps/draw_maps.py --spots assets/levels/map_{1..5}.json
    build/tools/bake_map assets/levels/map_{1..5}.json     # back into the baked layout
"""
import json
import math
import os
import sys

# The world as the level camera shows it on the 750 x 1334 reference screen.
SCREEN_X, SCREEN_Y = 3.94, 7.0
ROAD = 0.85                 # road width
APART = 0.88                # least distance of two stretches of road that do not cross
CANNON = 2.2                # the cannon's sweep (1.92) and half a ball
SCORE_BAR = (2.47, 5.38)    # half width and lower edge of the score bar
PROP_BAR = (2.0, -5.45)     # half width and upper edge of the prop buttons
PROP_BADGES_Y = -5.37       # the count badges stand a little above the prop buttons
TOP_BUTTONS_Y = 5.5         # pause and debug buttons in the top corners
BALL = 0.674
HOLE_CLEAR = 2.75           # the cannon's sweep and the hole's portal
SWEEP = 1.92                # the cannon's art as it turns, from its base's centre
PAD = 0.45                  # a pad's radius (its picture and its touch circle)
PAD_GAP = 0.1               # room between a pad and a bar or the screen's edge
PAD_ROAD = PAD + ROAD / 2 + 0.05  # the road's edge covers the balls on it
PAD_APART = SWEEP + PAD + 0.05    # the cannon on a pad or at its start hides no other pad
PAD_COLUMNS = ((-2.7, 2.7, 0.0), (-2.7, 2.7))  # where pads go when there is room, outer first
PAD_COLUMN_WIDTH = 1.2      # how far a pad may stray from its column
PAD_STEP = 0.05
TUNNEL_ART = 1.2            # the hill's width across the road


class Walk:
    """A track drawn as a turtle walk: cubic Bezier segments joined without a kink."""

    def __init__(self, x, y, heading):
        self.x, self.y, self.h = float(x), float(y), math.radians(heading)
        self.points = [(self.x, self.y)]

    def _seg(self, c1, c2, end):
        self.points += [c1, c2, end]
        self.x, self.y = end

    def go(self, length):
        dx, dy = math.cos(self.h) * length, math.sin(self.h) * length
        while length > 0:  # straight runs in pieces so no segment grows too long
            part = min(length, 3.0)
            ex, ey = self.x + math.cos(self.h) * part, self.y + math.sin(self.h) * part
            self._seg((self.x + (ex - self.x) / 3, self.y + (ey - self.y) / 3),
                      (self.x + 2 * (ex - self.x) / 3, self.y + 2 * (ey - self.y) / 3), (ex, ey))
            length -= part
        return self

    def to(self, x, y):
        """Straight to a point (the heading turns to it without an arc: use only when it is
        already about that direction)."""
        self.h = math.atan2(y - self.y, x - self.x)
        return self.go(math.hypot(x - self.x, y - self.y))

    def turn(self, radius, degrees):
        """An arc of `radius`; positive degrees turn left (counter-clockwise)."""
        steps = max(1, int(math.ceil(abs(degrees) / 45.0)))
        step = math.radians(degrees) / steps
        side = 1 if degrees > 0 else -1
        for _ in range(steps):
            cx = self.x - math.sin(self.h) * radius * side
            cy = self.y + math.cos(self.h) * radius * side
            a0 = math.atan2(self.y - cy, self.x - cx)
            a1 = a0 + step
            k = 4.0 / 3.0 * math.tan(abs(step) / 4) * radius
            h0, h1 = self.h, self.h + step
            end = (cx + radius * math.cos(a1), cy + radius * math.sin(a1))
            self._seg((self.x + math.cos(h0) * k, self.y + math.sin(h0) * k),
                      (end[0] - math.cos(h1) * k, end[1] - math.sin(h1) * k), end)
            self.h = h1
        return self

    def through(self, points):
        """On through `points` along a smooth curve leaving in the present heading."""
        pts = [(self.x, self.y)] + [tuple(map(float, p)) for p in points]
        lead = math.dist(pts[0], pts[1])
        pts.insert(0, (self.x - math.cos(self.h) * lead, self.y - math.sin(self.h) * lead))
        control = smooth(pts)[4:]  # the lead-in segment and the point already drawn left out
        self.points += control
        self.x, self.y = control[-1]
        self.h = math.atan2(control[-1][1] - control[-2][1], control[-1][0] - control[-2][0])
        return self

    def spiral(self, r0, r1, degrees, pieces_per_turn=8):
        """A turn whose radius goes from r0 to r1: arcs of stepping radius."""
        pieces = max(1, int(round(abs(degrees) / 360.0 * pieces_per_turn)))
        for i in range(pieces):
            r = r0 + (r1 - r0) * (i + 0.5) / pieces
            self.turn(r, degrees / pieces)
        return self


def smooth(points):
    """Control points of a Catmull-Rom curve through `points` (first and last held straight)."""
    pts = [tuple(map(float, p)) for p in points]
    out = [pts[0]]
    for i in range(len(pts) - 1):
        p0 = pts[i - 1] if i > 0 else (2 * pts[0][0] - pts[1][0], 2 * pts[0][1] - pts[1][1])
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < len(pts) else (2 * p2[0] - p1[0], 2 * p2[1] - p1[1])
        out += [(p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6),
                (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6), p2]
    return out


def dense(control, step=0.05):
    """The curve as a polyline about `step` apart, with each point's distance along it."""
    pts = []
    for s in range(0, len(control) - 1, 3):
        p0, p1, p2, p3 = control[s:s + 4]
        poly = math.dist(p0, p1) + math.dist(p1, p2) + math.dist(p2, p3)
        n = max(4, int(poly / step))
        for i in range(0 if s == 0 else 1, n + 1):
            u = i / n
            a, b, c, d = (1 - u) ** 3, 3 * (1 - u) ** 2 * u, 3 * (1 - u) * u * u, u ** 3
            pts.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    out, along = [pts[0]], [0.0]
    for p in pts[1:]:
        along.append(along[-1] + math.dist(out[-1], p))
        out.append(p)
    return out, along


def at_length(poly, along, s):
    for i in range(1, len(poly)):
        if along[i] >= s:
            u = (s - along[i - 1]) / max(1e-9, along[i] - along[i - 1])
            p = (poly[i - 1][0] + (poly[i][0] - poly[i - 1][0]) * u, poly[i - 1][1] + (poly[i][1] - poly[i - 1][1]) * u)
            d = math.degrees(math.atan2(poly[i][1] - poly[i - 1][1], poly[i][0] - poly[i - 1][0]))
            return p, d
    raise ValueError("beyond the track's end")


def crossings(pa, aa, pb, ab, same):
    """Where two polylines cross: (point, length along a, length along b)."""
    found = []
    for i in range(1, len(pa)):
        for j in range(1, len(pb)):
            if same and j <= i + 20:
                continue
            (x1, y1), (x2, y2), (x3, y3), (x4, y4) = pa[i - 1], pa[i], pb[j - 1], pb[j]
            den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
            if abs(den) < 1e-12:
                continue
            t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
            u = -((x1 - x2) * (y1 - y3) - (y1 - y2) * (x1 - x3)) / den
            if 0 <= t < 1 and 0 <= u < 1:
                found.append(((x1 + t * (x2 - x1), y1 + t * (y2 - y1)), aa[i - 1] + t * (aa[i] - aa[i - 1]),
                              ab[j - 1] + u * (ab[j] - ab[j - 1])))
    return found


def on_screen(p, margin=0.0):
    return abs(p[0]) <= SCREEN_X - margin and abs(p[1]) <= SCREEN_Y - margin


def box(centre, size, angle=0.0):
    b = {"centre": [round(centre[0], 4), round(centre[1], 4)], "size": [round(size[0], 4), round(size[1], 4)]}
    if abs(angle) > 1e-6:
        b["angle"] = round(angle, 2)
    return b


def box_distance(point, centre, size, angle):
    """Distance from a point to a turned box (0 inside)."""
    a = math.radians(angle)
    dx, dy = point[0] - centre[0], point[1] - centre[1]
    lx, ly = dx * math.cos(a) + dy * math.sin(a), -dx * math.sin(a) + dy * math.cos(a)
    ox, oy = max(0.0, abs(lx) - size[0] / 2), max(0.0, abs(ly) - size[1] / 2)
    return math.hypot(ox, oy)


RING = [
    {"kind": "boundary", "box": {"centre": [-6.29, 0.0], "size": [2.0, 18.2]}},
    {"kind": "boundary", "box": {"centre": [6.29, 0.0], "size": [2.0, 18.2]}},
    {"kind": "boundary", "box": {"centre": [0.0, -8.1], "size": [14.58, 2.0]}},
    {"kind": "boundary", "box": {"centre": [0.0, 8.1], "size": [14.58, 2.0]}},
]


class Near:
    """Points binned in unit cells, to ask quickly whether any lies within a distance."""

    def __init__(self, points):
        self.cells = {}
        for p in points:
            self.cells.setdefault((math.floor(p[0]), math.floor(p[1])), []).append(p)

    def within(self, p, distance):
        reach = int(math.ceil(distance))
        cx, cy = math.floor(p[0]), math.floor(p[1])
        return any(math.dist(p, q) < distance
                   for i in range(cx - reach, cx + reach + 1) for j in range(cy - reach, cy + reach + 1)
                   for q in self.cells.get((i, j), ()))


def place_spots(turret, roads, holes):
    """The pads of a map where the cannon turns, from its start, the points of its roads and
    its holes: two or three points, left to right, or a fault saying why there is no room."""
    turret = tuple(turret)
    road = Near([tuple(p[:2]) for r in roads for p in r])

    def free(p):
        return (math.dist(p, turret) >= PAD_APART and all(math.dist(p, h) >= HOLE_CLEAR for h in holes)
                and not road.within(p, PAD_ROAD))

    xmax = SCREEN_X - PAD - PAD_GAP
    low, high = PROP_BADGES_Y + PAD + PAD_GAP, SCORE_BAR[1] - PAD - PAD_GAP
    grid = []
    for j in range(int(math.floor((high - low) / PAD_STEP)) + 1):
        for i in range(-int(xmax / PAD_STEP), int(xmax / PAD_STEP) + 1):
            grid.append((round(i * PAD_STEP, 2), round(low + j * PAD_STEP, 2)))
    ground = [p for p in grid if free(p)]

    def cost(p, column):
        # Low near the player's thumb and out of the aiming field, near its column, and
        # better where the cannon standing on it clears the road too.
        covers = road.within(p, CANNON)
        return 4.0 * (p[1] - low) + abs(p[0] - column) + (3.0 if covers else 0.0)

    for columns in PAD_COLUMNS:
        spots = []
        for column in columns:
            # A middle pad stays below the cannon, out of the field it shoots across.
            room = [p for p in ground if abs(p[0] - column) <= PAD_COLUMN_WIDTH
                    and (column != 0.0 or p[1] < turret[1])
                    and all(math.dist(p, s) >= PAD_APART for s in spots)]
            if not room:
                break
            spots.append(min(room, key=lambda p: cost(p, column)))
        if len(spots) == len(columns):
            return sorted(spots)
    raise ValueError("no room for two pads between the bars, clear of the road, the holes and the cannon")


class Map:
    def __init__(self, number, name, kind, turret, tunnels=(), patrol_room=0.0):
        self.number, self.name, self.kind = number, name, kind
        self.turret, self.spots = turret, []
        self.tracks = []      # control points per track
        self.tunnels = list(tunnels)  # (track, from length, length)
        self.patrol_room = patrol_room

    def track(self, control):
        self.tracks.append([(round(x, 4), round(y, 4)) for x, y in control])
        return self

    def build(self):
        faults = []
        polys = [dense(t) for t in self.tracks]
        zones = []
        covered = []  # (track, from, to): stretches a bridge or crossing lets lie on another

        for k, (poly, along) in enumerate(polys):
            for p, s1, s2 in crossings(poly, along, poly, along, True):
                _, d1 = at_length(poly, along, s1)
                _, d2 = at_length(poly, along, s2)
                cut = abs((d1 - d2 + 180) % 360 - 180)
                if not 55 <= cut <= 125:
                    faults.append("track %d crosses itself at %.2f, %.2f at %.0f degrees" % (k + 1, p[0], p[1], cut))
                ready_down, dd = at_length(poly, along, s1 - 1.3)
                ready_up, du = at_length(poly, along, s2 - 1.1)
                zones.append({"kind": "readyDown", "box": box(ready_down, (0.4, 1.0), dd)})
                zones.append({"kind": "readyUp", "box": box(ready_up, (0.4, 1.0), du)})
                zones.append({"kind": "bridge", "box": box(p, (1.1, 1.2), d2 - 90),
                              "art": {"sprite": "art/level/bridge_stone", "size": [1.3, 1.5]}})
                covered += [(k, s1 - 1.0, s1 + 1.0), (k, s2 - 1.0, s2 + 1.0)]
        if len(polys) == 2:
            (pa, aa), (pb, ab) = polys
            for p, sa, sb in crossings(pa, aa, pb, ab, False):
                zones.append({"kind": "crossing", "under": 1, "above": 2,
                              "circle": {"centre": [round(p[0], 4), round(p[1], 4)], "radius": 0.45}})
                covered += [(0, sa - 1.0, sa + 1.0), (1, sb - 1.0, sb + 1.0)]
        for k, start, length in self.tunnels:
            poly, along = polys[k]
            a, _ = at_length(poly, along, start)
            b, _ = at_length(poly, along, start + length)
            centre = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            angle = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
            size = (math.dist(a, b), 0.9)
            for i, p in enumerate(poly):
                if start <= along[i] <= start + length:
                    if box_distance(p, centre, size, angle) > 0.05:
                        faults.append("tunnel on track %d is not straight" % (k + 1))
                        break
            for j, (other, oalong) in enumerate(polys):
                for i, p in enumerate(other):
                    if j == k and start - 0.8 <= oalong[i] <= start + length + 0.8:
                        continue
                    if box_distance(p, centre, (size[0] + 0.8, TUNNEL_ART), angle) < BALL / 2:
                        faults.append("tunnel on track %d covers other road at %.2f, %.2f" % (k + 1, p[0], p[1]))
                        break
            zones.append({"kind": "hide", "destroy": False, "box": box(centre, size, angle),
                          "art": {"sprite": "art/level/tunnel_hill", "size": [round(size[0] + 0.8, 3), TUNNEL_ART]}})
        for k in range(len(polys)):
            zones.append({"kind": "end", "track": k + 1, "radius": 0.05})
        zones += RING

        def is_covered(k, s):
            return any(t == k and a <= s <= b for t, a, b in covered)

        if self.kind in ("aim", "twin"):
            try:
                self.spots = place_spots(self.turret, [p for p, _ in polys], [p[-1] for p, _ in polys])
            except ValueError as e:
                faults.append(str(e))
        cannon = [self.turret] + self.spots
        for k, (poly, along) in enumerate(polys):
            entered = False
            for i, p in enumerate(poly):
                if abs(p[0]) > 5.2 or abs(p[1]) > 7.0:
                    faults.append("track %d leaves the ring at %.2f, %.2f" % (k + 1, p[0], p[1]))
                    break
                if on_screen(p, 0.4):
                    entered = True
                elif entered:
                    faults.append("track %d runs off the screen at %.2f, %.2f" % (k + 1, p[0], p[1]))
                    break
                if abs(p[0]) < SCORE_BAR[0] + 0.45 and p[1] > SCORE_BAR[1] - 0.45:
                    faults.append("track %d runs under the score bar at %.2f, %.2f" % (k + 1, p[0], p[1]))
                    break
                if abs(p[0]) > SCORE_BAR[0] and p[1] > TOP_BUTTONS_Y - 0.45 and abs(p[0]) < SCREEN_X:
                    faults.append("track %d runs under a top button at %.2f, %.2f" % (k + 1, p[0], p[1]))
                    break
                if abs(p[0]) < PROP_BAR[0] + 0.45 and p[1] < PROP_BAR[1] + 0.45:
                    faults.append("track %d runs under the prop bar at %.2f, %.2f" % (k + 1, p[0], p[1]))
                    break
                if self.kind in ("slide", "boss") and p[1] < self.turret[1] + CANNON and abs(p[0]) < SCREEN_X:
                    faults.append("track %d runs down to the sliding cannon at %.2f, %.2f" % (k + 1, p[0], p[1]))
                    break
                if math.dist(self.turret, p) < CANNON:
                    faults.append("track %d at %.2f, %.2f is within the cannon's reach of %s" % (k + 1, p[0], p[1], self.turret))
                    break
            if not entered:
                faults.append("track %d never shows" % (k + 1))
            hole = poly[-1]
            for c in cannon:
                if math.dist(c, hole) < HOLE_CLEAR or self.kind in ("slide", "boss") and hole[1] < c[1] + HOLE_CLEAR:
                    faults.append("track %d's hole at %.2f, %.2f is within the cannon's reach" % (k + 1, hole[0], hole[1]))
            if abs(hole[0]) > 3.3 or abs(hole[1]) > 5.6:
                faults.append("track %d's hole at %.2f, %.2f is off the screen" % (k + 1, hole[0], hole[1]))
        # Road over road, except at bridges and crossings.
        step = 6
        for k, (poly, along) in enumerate(polys):
            for j, (other, oalong) in enumerate(polys):
                if j < k:
                    continue
                bad = None
                for i in range(0, len(poly), step):
                    if is_covered(k, along[i]) or not on_screen(poly[i], -0.5):
                        continue
                    for m in range(0, len(other), step):
                        if j == k and abs(along[i] - oalong[m]) < 2.0:
                            continue
                        if is_covered(j, oalong[m]) or not on_screen(other[m], -0.5):
                            continue
                        if math.dist(poly[i], other[m]) < APART:
                            bad = poly[i]
                            break
                    if bad:
                        break
                if bad:
                    faults.append("tracks %d and %d lie on each other at %.2f, %.2f" % (k + 1, j + 1, bad[0], bad[1]))
        if self.kind == "twin" and len(polys) != 2 or self.kind != "twin" and len(polys) != 1:
            faults.append("a %s map with %d tracks" % (self.kind, len(polys)))
        if self.kind == "boss":
            top = max(p[1] for poly, _ in polys for p in poly)
            if top > 5.7 - 0.7 - self.patrol_room:
                faults.append("no room above the track for the boss (top %.2f)" % top)
        if faults:
            raise SystemExit("map_%d (%s):\n  " % (self.number, self.name) + "\n  ".join(faults))

        lengths = [round(a[-1], 1) for _, a in polys]
        doc = {
            "name": self.name,
            "kind": self.kind,
            "background": "art/level/bg_meadow",
            "tracks": [{"interval": 0.1, "controlPoints": [list(p) for p in t]} for t in self.tracks],
            "turretBase": list(self.turret),
            "baseSpots": [list(s) for s in self.spots],
            "zones": zones,
        }
        return doc, lengths


LOW_TURRET = (0.0, -3.4)    # aiming maps with the road above the cannon
SLIDE_BASE = (0.0, -4.6)


def serpentine(w, length, turns, radius, first=-1):
    """Bands `length` long joined by U-turns of `radius`, alternating sides (the first to the
    right, -1, or to the left, 1)."""
    w.go(length)
    for i in range(turns):
        w.turn(radius, 180 * (first if i % 2 == 0 else -first)).go(length)
    return w


def maps():
    out = []

    # ---- aiming maps ----
    m = Map(6, "Whirlpool", "aim", LOW_TURRET)
    m.track(Walk(-4.7, 4.85, 0).go(4.7).spiral(3.0, 0.8, -850, 12).points)
    out.append(m)

    m = Map(7, "Horseshoe", "aim", (0.0, 0.9))
    w = Walk(-4.7, 4.5, 0).go(7.1).turn(0.8, -90).go(5.5).turn(0.9, -90).go(4.6).turn(0.9, -90).go(3.7)
    w.turn(0.8, -90).go(0.2)
    m.track(w.points)
    out.append(m)

    m = Map(8, "Figure of eight", "aim", LOW_TURRET)
    m.track(smooth([(-4.7, -1.8), (-3.45, -1.4), (-3.45, 1.0), (-3.3, 3.6), (-2.4, 4.5), (-1.0, 4.3), (-0.4, 3.2),
                    (0.55, 1.9), (1.5, 0.6), (2.7, 0.2), (3.35, 1.4), (3.2, 2.8), (2.2, 3.5), (1.5, 3.2), (0.55, 1.9),
                    (-0.4, 0.6), (-1.5, 0.1), (-2.4, 0.6), (-2.3, 1.7), (-1.5, 2.1)]))
    out.append(m)

    m = Map(9, "Zigzag falls", "aim", LOW_TURRET)
    m.track(serpentine(Walk(-4.7, 4.4, 0).go(1.75), 5.9, 5, 0.5).points)
    out.append(m)

    m = Map(10, "Slalom", "aim", LOW_TURRET)
    m.track(serpentine(Walk(-4.7, 4.6, -5).go(2.0), 4.6, 4, 0.5).points)
    out.append(m)

    m = Map(11, "Bow knot", "aim", LOW_TURRET)
    m.track(smooth([(4.7, -1.6), (3.45, -1.2), (3.45, 1.2), (3.3, 3.7), (2.4, 4.5), (1.0, 4.4), (0.4, 3.4),
                    (-0.55, 2.1), (-1.5, 0.7), (-2.7, 0.1), (-3.35, 1.2), (-3.25, 2.7), (-2.2, 3.6), (-1.5, 3.3),
                    (-0.55, 2.1), (0.4, 0.8), (1.5, 0.1), (2.4, 0.6), (2.4, 1.8), (1.6, 2.3)]))
    out.append(m)

    m = Map(12, "Long meander", "aim", LOW_TURRET)
    m.track(serpentine(Walk(-4.7, 4.45, 0).go(1.8), 5.95, 6, 0.45).points)
    out.append(m)
    m = Map(13, "Tunnel spiral", "aim", (0.0, 0.6), tunnels=[(0, 10.5, 2.2), (0, 16.5, 2.0)])
    w = Walk(-4.7, 4.5, 0).go(7.25).turn(0.9, -90).go(6.0).turn(0.9, -90).go(5.1).turn(0.9, -90).go(4.8)
    w.turn(0.9, -90).go(3.9).turn(0.9, -90).go(3.6).turn(0.9, -90).go(0.8)
    m.track(w.points)
    out.append(m)

    m = Map(14, "Pretzel", "aim", LOW_TURRET)
    w = Walk(-4.7, -0.6, 0).go(0.8).turn(0.45, 90).go(2.6).turn(0.45, -90).go(1.7).turn(0.9, 270).go(1.8).turn(0.9, 90).go(2.4).turn(0.9, 270).go(1.8)
    w.turn(0.9, 90).go(1.2).turn(0.8, 90).go(2.4)
    m.track(w.points)
    out.append(m)

    m = Map(15, "Ring road", "aim", (0.0, 0.6))
    m.track(smooth([(-4.7, 3.0), (-3.2, 3.0), (-1.2, 3.5), (1.2, 3.6), (2.9, 2.2), (3.1, 0.0), (2.0, -1.9),
                    (0.0, -2.3), (-2.0, -1.9), (-3.1, 0.0), (-2.9, 1.8), (-2.3, 3.9), (-1.2, 4.6)]))
    out.append(m)
    m = Map(16, "Hairpin pass", "aim", LOW_TURRET, tunnels=[(0, 10.8, 2.4)])
    m.track(serpentine(Walk(4.7, 4.4, 180).go(1.9), 5.6, 3, 0.6, 1).turn(0.6, -180).go(3.0).points)
    out.append(m)

    # ---- slide maps: the cannon slides along the bottom and fires straight up; the road
    # lies in bands above it, the last stretch lowest so a shot from below always finds it ----
    m = Map(17, "Terraces", "slide", SLIDE_BASE)
    m.track(serpentine(Walk(-4.7, 4.4, 0).go(1.9), 5.6, 5, 0.6).points)
    out.append(m)
    m = Map(18, "Rolling hills", "slide", SLIDE_BASE)
    pts = [(-4.7, 4.3)] + [(-2.9 + 0.58 * i, 4.2 + 0.3 * math.sin(i * 1.2)) for i in range(11)]
    pts += [(3.3, 3.4)] + [(2.9 - 0.58 * i, 2.4 + 0.3 * math.sin(i * 1.2)) for i in range(11)]
    pts += [(-3.3, 1.5)] + [(-2.9 + 0.58 * i, 0.5 + 0.3 * math.sin(i * 1.2)) for i in range(11)]
    pts += [(3.3, -0.4)] + [(2.9 - 0.58 * i, -1.4 + 0.25 * math.sin(i * 1.2)) for i in range(8)]
    m.track(smooth(pts))
    out.append(m)

    m = Map(19, "Battlements", "slide", SLIDE_BASE)
    w = Walk(-4.7, 4.4, 0).go(2.3)
    for band, side in ((0, -1), (1, 1), (2, -1)):
        for _ in range(2):
            w.turn(0.35, 90 * side).go(0.3).turn(0.35, -90 * side).go(0.5).turn(0.35, -90 * side).go(0.3)
            w.turn(0.35, 90 * side).go(0.5)
        if band < 2:
            w.turn(1.0, 180 * side)
    m.track(w.points)
    out.append(m)

    m = Map(20, "Switchbacks", "slide", SLIDE_BASE, tunnels=[(0, 10.4, 2.4)])
    m.track(serpentine(Walk(4.7, 4.0, 180).go(1.9), 5.6, 4, 0.6, 1).points)
    out.append(m)

    m = Map(21, "Waterfall", "slide", SLIDE_BASE)
    w = Walk(-4.7, 4.4, 0).go(7.2).turn(0.6, -180)
    w.through([(1.5, 3.1), (1.0, 2.4), (0.0, 2.2), (-0.5, 1.5), (-1.5, 1.3), (-2.0, 0.6), (-2.9, 0.4), (-3.2, -0.4),
               (-2.6, -1.2), (-1.0, -1.5), (1.0, -1.5), (2.6, -1.5)])
    m.track(w.points)
    out.append(m)

    m = Map(22, "Long ladder", "slide", SLIDE_BASE)
    m.track(serpentine(Walk(-4.7, 4.52, 0).go(1.8), 5.95, 7, 0.45).points)
    out.append(m)

    # ---- two-track maps: two chains, whose roads cross on most ----
    m = Map(23, "Crossed swords", "twin", LOW_TURRET)
    for side in (1, -1):
        w = Walk(-4.7 * side, 4.5, 0 if side == 1 else 180).go(1.7)
        serpentine(w, 2.0, 4, 0.45, -side)
        w.turn(1.0, -35 * side).go(3.0).turn(0.8, 35 * side).go(0.2)
        m.track(w.points)
    out.append(m)

    m = Map(24, "Twin stacks", "twin", LOW_TURRET)
    for side in (1, -1):
        w = Walk(-4.7 * side, 4.6, 0 if side == 1 else 180).go(1.7)
        m.track(serpentine(w, 2.0, 6, 0.45, -side).points)
    out.append(m)

    m = Map(25, "Crossed corners", "twin", LOW_TURRET)
    m.track(Walk(-4.7, 4.6, 0).go(7.2).turn(0.8, -90).go(4.2).turn(0.8, -90).go(4.2).points)
    w = Walk(4.7, 3.4, 180).go(7.2).turn(0.8, 90).go(1.8).turn(0.8, 90).go(3.3)
    m.track(w.turn(0.45, 180).go(2.6).turn(0.45, -180).go(2.6).points)
    out.append(m)

    m = Map(26, "Twin spirals", "twin", LOW_TURRET)
    for side in (1, -1):
        w = Walk(-4.7 * side, 4.5, 0 if side == 1 else 180).go(3.75)
        for run in (4.5, 2.05, 3.6, 1.15, 2.7, 0.2):
            w.turn(0.45, -90 * side).go(run)
        m.track(w.points)
    out.append(m)

    # ---- boss arenas: the road down the sides (across the middle only in a tunnel, which
    # shots pass), the boss's patrol above it; the last stretch runs down to a low hole ----
    m = Map(27, "Arena gate", "boss", SLIDE_BASE, tunnels=[(0, 13.1, 1.8)])
    w = Walk(4.7, 3.4, 180).go(1.0).turn(0.45, 90).go(4.6).turn(0.45, -180).go(4.2).turn(0.45, 90).go(2.9)
    w.turn(0.45, 90).go(4.2).turn(0.45, -180).go(4.2).turn(0.45, 180).go(4.2)
    m.track(w.points)
    out.append(m)

    m = Map(28, "Twin towers", "boss", SLIDE_BASE, tunnels=[(0, 18.55, 1.2)])
    w = Walk(-4.7, 3.4, 0).go(1.0).turn(0.45, -90).go(4.6).turn(0.45, 180).go(4.15).turn(0.45, -180).go(4.15)
    w.turn(0.45, 90).go(2.0).turn(0.45, 90).go(4.15).turn(0.45, -180).go(4.15)
    m.track(w.points)
    out.append(m)

    m = Map(29, "Serpent's lair", "boss", SLIDE_BASE, tunnels=[(0, 13.1, 1.8)])
    w = Walk(-4.7, 3.4, 0).go(1.0).turn(0.45, -90).go(4.6).turn(0.45, 180).go(4.2).turn(0.45, -90).go(2.9)
    w.turn(0.45, -90).go(4.2).turn(0.45, 180).go(4.2).turn(0.45, -180).go(4.2)
    m.track(w.points)
    out.append(m)

    m = Map(30, "Crown", "boss", SLIDE_BASE)
    w = Walk(-4.7, 3.4, 0).go(1.0).turn(0.45, -90)
    m.track(serpentine(w, 4.7, 4, 0.45, 1).points)
    out.append(m)
    return out


def place_spots_in_files(files):
    """Places the pads of maps drawn by hand from their baked road (samples, else control
    points) and writes them back; bake_map then restores the baked layout."""
    failed = 0
    for name in files:
        with open(name) as f:
            doc = json.load(f)
        if doc.get("kind") not in ("aim", "twin"):
            doc["baseSpots"] = []
        else:
            roads = [t["samples"] if t.get("samples") else dense([tuple(p[:2]) for p in t["controlPoints"]])[0]
                     for t in doc["tracks"]]
            holes = [tuple(t["hole"][:2]) if "hole" in t else tuple(r[-1][:2]) for t, r in zip(doc["tracks"], roads)]
            try:
                doc["baseSpots"] = [list(p) for p in place_spots(doc["turretBase"], roads, holes)]
            except ValueError as e:
                print("%s: %s" % (name, e), file=sys.stderr)
                failed += 1
                continue
        with open(name, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
        print("%s: pads %s" % (name, doc["baseSpots"]))
    return failed


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--spots":
        sys.exit(1 if place_spots_in_files(sys.argv[2:]) else 0)
    folder = sys.argv[1] if len(sys.argv) > 1 else "assets/levels"
    only = {int(a) for a in sys.argv[2:]}
    failed = 0
    for m in maps():
        if only and m.number not in only:
            continue
        try:
            doc, lengths = m.build()
        except SystemExit as e:
            print(e, file=sys.stderr)
            failed += 1
            continue
        with open(os.path.join(folder, "map_%d.json" % m.number), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
        print("map_%d %-16s %-5s length %s" % (m.number, m.name, m.kind, lengths))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
