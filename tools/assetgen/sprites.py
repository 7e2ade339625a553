"""Character sheets: the farmer, the cow and the plant folk.

Every frame is 32 x 32.  Sheets are laid out one animation per row, in the
order the game registers the animations, frames left to right.
"""
import math

from canvas import Canvas, P, sheet, mix, darker, hexc

FW = FH = 32


def part():
    return Canvas(FW, FH)


def stamp(dst, src, rim=True):
    if rim:
        src.outline(None)
    dst.blit(src, 0, 0)


# ---------------------------------------------------------------- farmer ----

SHIRT, SHIRT_D, SHIRT_L = P['r2'], P['r1'], P['r3']
DENIM, DENIM_D, DENIM_L = P['b2'], P['b1'], P['b3']
BOOT, BOOT_L = P['k1'], P['k2']
SKIN, SKIN_D, SKIN_L = P['sk2'], P['sk1'], P['sk3']
HAIR, HAIR_D = P['h1'], P['h0']
STRAW, STRAW_D, STRAW_L = P['y2'], P['y1'], P['y3']
BAND = P['r1']


def _hat_front(c, cx, top, wide=9.0):
    brim = part()
    brim.shaded_ellipse(cx, top + 5.5, wide, 2.6, STRAW, STRAW_D, None, lx=0, ly=-1, dark_at=0.25)
    stamp(c, brim)
    crown = part()
    crown.shaded_ellipse(cx, top + 3.2, 5.0, 3.4, STRAW, STRAW_D, STRAW_L)
    for x in range(int(cx - 5), int(cx + 5)):
        if crown.opaque(x, int(top + 5)):
            crown.put(x, int(top + 5), BAND)
    stamp(c, crown)


def _hat_side(c, cx, top, facing):
    """Hat seen from the left; facing is -1 for left."""
    brim = part()
    brim.shaded_ellipse(cx + facing * 1.5, top + 5.5, 8.5, 2.4, STRAW, STRAW_D, None, lx=0, ly=-1, dark_at=0.25)
    stamp(c, brim)
    crown = part()
    crown.shaded_ellipse(cx - facing * 0.5, top + 3.2, 4.6, 3.4, STRAW, STRAW_D, STRAW_L)
    for x in range(int(cx - 6), int(cx + 6)):
        if crown.opaque(x, int(top + 5)):
            crown.put(x, int(top + 5), BAND)
    stamp(c, crown)


def _boot(c, x0, y0, w=3):
    b = part()
    b.rect(x0, y0, x0 + w - 1, y0 + 1, BOOT)
    b.hline(x0, x0 + w - 2, y0, BOOT_L)
    stamp(c, b)


def _legs_and_arms(c, bob, lstep, rstep, larm, rarm, shade_dx):
    """Legs, boots and the arms behind the torso rim, seen from the front or the back;
    shade_dx picks the shaded side of each leg (2: right, facing us; 0: left, from behind)."""
    legs = part()
    legs.rect(12, 22, 14, 25 - lstep, DENIM)
    legs.rect(17, 22, 19, 25 - rstep, DENIM)
    legs.vline(12 + shade_dx, 22, 25 - lstep, DENIM_D)
    legs.vline(17 + shade_dx, 22, 25 - rstep, DENIM_D)
    stamp(c, legs)
    _boot(c, 12, 26 - lstep)
    _boot(c, 17, 26 - rstep)
    for ax, dy in ((9, larm), (21, rarm)):
        arm = part()
        arm.rect(ax, 17 + bob + dy, ax + 1, 19 + bob + dy, SHIRT)
        arm.rect(ax, 20 + bob + dy, ax + 1, 21 + bob + dy, SKIN)
        stamp(c, arm)


def farmer_down(bob=0, lstep=0, rstep=0, larm=0, rarm=0, blink=False, front=None, back=None):
    c = part()
    if back:
        back(c)
    _legs_and_arms(c, bob, lstep, rstep, larm, rarm, shade_dx=2)
    # torso
    t = part()
    t.rect(11, 16 + bob, 20, 23 + bob, SHIRT)
    t.rect(11, 16 + bob, 12, 23 + bob, SHIRT_L)
    t.rect(12, 19 + bob, 19, 23 + bob, DENIM)
    t.rect(11, 21 + bob, 20, 23 + bob, DENIM)
    t.vline(13, 16 + bob, 19 + bob, DENIM)
    t.vline(18, 16 + bob, 19 + bob, DENIM)
    t.put(13, 19 + bob, STRAW)
    t.put(18, 19 + bob, STRAW)
    t.hline(14, 17, 21 + bob, DENIM_D)
    t.vline(20, 21 + bob, 23 + bob, DENIM_D)
    stamp(c, t)
    # head
    h = part()
    h.shaded_ellipse(16, 11.5 + bob, 5.6, 5.0, SKIN, SKIN_D, SKIN_L)
    for y in range(6 + bob, 10 + bob):
        for x in range(9, 23):
            if h.opaque(x, y):
                h.put(x, y, HAIR)
    h.vline(10, 10 + bob, 12 + bob, HAIR)
    h.vline(21, 10 + bob, 12 + bob, HAIR)
    stamp(c, h)
    ey = 12 + bob
    if blink:
        c.hline(13, 14, ey + 1, P['ink'])
        c.hline(17, 18, ey + 1, P['ink'])
    else:
        c.vline(13, ey, ey + 1, P['ink'])
        c.vline(18, ey, ey + 1, P['ink'])
    c.put(12, ey + 2, P['pk1'])
    c.put(19, ey + 2, P['pk1'])
    c.hline(15, 16, ey + 3, SKIN_D)
    _hat_front(c, 16, 2 + bob)
    if front:
        front(c)
    c.outline(P['ink'])
    return c


def farmer_up(bob=0, lstep=0, rstep=0, larm=0, rarm=0, front=None, back=None):
    c = part()
    if back:
        back(c)
    _legs_and_arms(c, bob, lstep, rstep, larm, rarm, shade_dx=0)
    t = part()
    t.rect(11, 16 + bob, 20, 23 + bob, SHIRT)
    t.rect(19, 16 + bob, 20, 23 + bob, SHIRT_D)
    t.rect(11, 21 + bob, 20, 23 + bob, DENIM)
    t.line(13, 16 + bob, 17, 21 + bob, DENIM)
    t.line(18, 16 + bob, 14, 21 + bob, DENIM)
    t.rect(14, 22 + bob, 17, 23 + bob, DENIM_D)
    stamp(c, t)
    h = part()
    h.shaded_ellipse(16, 11.5 + bob, 5.6, 5.0, HAIR, HAIR_D, P['h2'])
    stamp(c, h)
    c.put(10, 13 + bob, SKIN_D)
    c.put(21, 13 + bob, SKIN_D)
    _hat_front(c, 16, 2 + bob)
    if front:
        front(c)
    c.outline(P['ink'])
    return c


def farmer_left(bob=0, fstep=0, arm=0, blink=False, front=None, back=None, show_arm=True):
    """Facing left.  fstep swings the legs: positive puts the front leg
    ahead (to the left)."""
    c = part()
    if back:
        back(c)
    lift_a = 1 if fstep > 0 else 0
    lift_b = 1 if fstep < 0 else 0
    legs = part()
    legs.rect(16 + fstep * -1, 22, 18 + fstep * -1, 25 - lift_b, DENIM_D)
    stamp(c, legs)
    _boot(c, 15 - fstep * -1 - 0, 26 - lift_b)
    legs = part()
    legs.rect(14 - fstep, 22, 16 - fstep, 25 - lift_a, DENIM)
    stamp(c, legs)
    _boot(c, 13 - fstep, 26 - lift_a)
    t = part()
    t.rect(12, 16 + bob, 19, 23 + bob, SHIRT)
    t.rect(18, 16 + bob, 19, 23 + bob, SHIRT_D)
    t.rect(12, 19 + bob, 18, 23 + bob, DENIM)
    t.vline(15, 16 + bob, 19 + bob, DENIM)
    t.put(14, 19 + bob, STRAW)
    t.vline(18, 19 + bob, 23 + bob, DENIM_D)
    stamp(c, t)
    h = part()
    h.shaded_ellipse(15.5, 11.5 + bob, 5.4, 5.0, SKIN, SKIN_D, SKIN_L)
    for y in range(6 + bob, 17 + bob):
        for x in range(15, 23):
            if h.opaque(x, y) and (y < 10 + bob or x >= 17):
                h.put(x, y, HAIR)
    for y in range(6 + bob, 10 + bob):
        for x in range(9, 15):
            if h.opaque(x, y):
                h.put(x, y, HAIR)
    stamp(c, h)
    c.put(17, 13 + bob, SKIN_D)
    ey = 12 + bob
    if blink:
        c.put(12, ey + 1, P['ink'])
    else:
        c.vline(12, ey, ey + 1, P['ink'])
    c.put(12, ey + 2, P['pk1'])
    c.put(10, ey + 3, SKIN_D)
    _hat_side(c, 16, 2 + bob, -1)
    if show_arm:
        a = part()
        a.rect(15 + arm, 17 + bob, 16 + arm, 19 + bob, SHIRT)
        a.rect(15 + arm, 20 + bob, 16 + arm, 21 + bob, SKIN)
        stamp(c, a)
    if front:
        front(c)
    c.outline(P['ink'])
    return c


def farmer_right(**kw):
    return farmer_left(**kw).flipped()


# -- tools

def axe_canvas():
    """An axe pointing right from its grip at (4, 16)."""
    a = Canvas(FW, FH)
    a.hline(3, 15, 16, P['k3'])
    a.hline(3, 15, 17, P['k1'])
    a.rect(13, 11, 16, 15, P['st2'])
    a.rect(13, 11, 15, 11, P['st3'])
    a.rect(17, 12, 17, 15, P['st4'])
    a.put(17, 11, P['st3'])
    a.rect(13, 18, 15, 18, P['st1'])
    return a


def place_tool(tool, grip, angle, at, outline=True):
    """Rotates a tool about its grip and moves the grip to `at`."""
    r = tool.rotated(angle, grip[0] + 0.5, grip[1] + 0.5)
    if outline:
        r.outline(P['ink'])
    out = Canvas(FW, FH)
    out.blit(r, int(at[0] - grip[0]), int(at[1] - grip[1]))
    return out


def smear(cx, cy, r, a0, a1, color=(255, 250, 230, 170)):
    s = Canvas(FW, FH)
    steps = 30
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        for rr in (r, r - 1, r - 2):
            s.put(int(round(cx + math.cos(a) * rr)), int(round(cy + math.sin(a) * rr)),
                  color if rr != r - 2 else (255, 255, 255, 90))
    return s


CAN, CAN_D, CAN_L, CAN_H = P['o2'], P['o1'], P['o3'], P['y3']


def can_canvas():
    """A small watering can, spout to the right, grip (its handle) at (10, 12)."""
    c = Canvas(FW, FH)
    c.rect(8, 13, 13, 17, CAN)
    c.hline(8, 13, 13, CAN_L)
    c.vline(8, 14, 17, CAN_L)
    c.vline(13, 14, 17, CAN_D)
    c.hline(8, 13, 17, CAN_D)
    c.hline(9, 12, 15, CAN_H)
    c.line(14, 16, 17, 13, CAN)
    c.line(14, 17, 17, 14, CAN_D)
    c.rect(17, 12, 18, 13, CAN_L)
    c.hline(9, 12, 11, CAN_D)
    c.put(8, 12, CAN_D)
    c.put(13, 12, CAN_D)
    return c


def drops(pts):
    d = Canvas(FW, FH)
    for x, y in pts:
        d.put(int(x), int(y), P['w4'])
        d.put(int(x), int(y) + 1, P['w3'])
    return d


AXE_ANGLES = {
    # degrees; 0 points right, 90 down the screen; side views as seen facing right
    'down': [-40, -75, -105, -90, 55, 85, 80, 35],
    'up': [30, 70, 90, 0, -80, -95, -90, -40],
    'side': [-110, -135, -150, -80, 30, 55, 60, 15],
}
CAN_TILT = [0, 10, 25, 40, 45, 45, 40, 10]


def _tool_layer(tool, sm=None, extra=None):
    def draw(c):
        c.blit(tool, 0, 0)
        if sm is not None:
            c.blit(sm, 0, 0)
        if extra is not None:
            c.blit(extra, 0, 0)
    return draw


def _mirror_x(x):
    return FW - 1 - x


def farmer_axe(direction, f):
    axe = axe_canvas()
    strike = f in (4, 5)
    if direction == 'down':
        ang = AXE_ANGLES['down'][f]
        grip = (21, 19)
        sm = smear(grip[0] + 0.5, grip[1] + 0.5, 13, -95, 70) if f == 4 else None
        layer = _tool_layer(place_tool(axe, (4, 16), ang, grip), sm)
        behind = ang < -95
        return farmer_down(rarm=(-3 if ang < -60 else (1 if strike else 0)), bob=1 if strike else 0,
                           back=layer if behind else None, front=None if behind else layer)
    if direction == 'up':
        ang = AXE_ANGLES['up'][f]
        grip = (21, 18)
        sm = smear(grip[0] + 0.5, grip[1] + 0.5, 13, 10, -95) if f == 4 else None
        layer = _tool_layer(place_tool(axe, (4, 16), ang, grip), sm)
        behind = ang < -30
        return farmer_up(rarm=-2 if ang < 0 else 0, back=layer if behind else None,
                         front=None if behind else layer)
    ang = 180 - AXE_ANGLES['side'][f]
    grip = (_mirror_x(18), 19)
    sm = smear(grip[0] + 0.5, grip[1] + 0.5, 13, 180 + 90, 180 - 35) if f == 4 else None
    layer = _tool_layer(place_tool(axe, (4, 16), ang, grip), sm)
    behind = AXE_ANGLES['side'][f] < -95
    fr = farmer_left(fstep=1 if strike else 0, show_arm=False, bob=1 if strike else 0,
                     back=layer if behind else None, front=None if behind else layer)
    hand = Canvas(FW, FH)
    hand.put(grip[0], grip[1], SKIN)
    hand.put(grip[0] + 1, grip[1], SKIN)
    hand.outline(P['ink'])
    fr.blit(hand, 0, 0)
    if direction == 'right':
        fr = fr.flipped()
    return fr


def _pour(tip, f, ground):
    """Falling drops below a spout tip, and a splash once they land."""
    pts = []
    if 3 <= f <= 6:
        k = f - 3
        tx, ty = tip
        y = ty + 2
        i = 0
        while y < ground:
            pts.append((tx + (1 if i % 2 else 0), y + (k % 2)))
            y += 3
            i += 1
    d = drops(pts)
    if f in (5, 6):
        gx = tip[0]
        for dx, dy in ((-2, 0), (2, 0), (-1, -1), (1, -1)):
            d.put(gx + dx + (f - 5) * (1 if dx > 0 else -1), ground + dy, P['foam'])
    return d


def _tip(grip, ang, spout=(18.5, 12.5), handle=(10.5, 12.5)):
    a = math.radians(ang)
    vx, vy = spout[0] - handle[0], spout[1] - handle[1]
    return (int(round(grip[0] + vx * math.cos(a) - vy * math.sin(a))),
            int(round(grip[1] + vx * math.sin(a) + vy * math.cos(a))))


def farmer_water(direction, f):
    can = can_canvas()
    tilt = CAN_TILT[f]
    if direction == 'down':
        grip = (21, 18)
        ang = 20 + tilt
        tool = place_tool(can, (10, 12), ang, grip)
        return farmer_down(rarm=-1, front=_tool_layer(tool, extra=_pour(_tip(grip, ang), f, 30)))
    if direction == 'up':
        grip = (21, 15)
        ang = -50 - tilt * 0.6
        tool = place_tool(can, (10, 12), ang, grip)
        return farmer_up(rarm=-3, back=_tool_layer(tool, extra=_pour(_tip(grip, ang), f, 17)))
    grip = (_mirror_x(19), 19)
    ang = 180 - tilt
    tool = place_tool(can, (10, 12), 0, (0, 0), outline=False)
    tool = place_tool(can.flipped(), (_mirror_x(10), 12), -tilt, grip)
    tip = _tip((_mirror_x(grip[0]), grip[1]), tilt)
    tip = (_mirror_x(tip[0]), tip[1])
    fr = farmer_left(arm=-2, show_arm=False, front=_tool_layer(tool, extra=_pour(tip, f, 29)))
    hand = Canvas(FW, FH)
    hand.put(grip[0], grip[1], SKIN)
    hand.put(grip[0] + 1, grip[1], SKIN)
    hand.outline(P['ink'])
    fr.blit(hand, 0, 0)
    if direction == 'right':
        fr = fr.flipped()
    return fr


def walk_params(f):
    p = f / 8 * 2 * math.pi
    s = math.sin(p)
    lstep = 2 if s > 0.5 else (1 if s > 0.1 else 0)
    rstep = 2 if s < -0.5 else (1 if s < -0.1 else 0)
    bob = -1 if abs(s) > 0.9 else 0
    return p, s, lstep, rstep, bob


def farmer_sheet():
    rows = []
    idle_bob = [0, 0, 0, 0, 1, 1, 1, 1]
    rows.append([farmer_down(bob=idle_bob[f], blink=(f == 6)) for f in range(8)])
    rows.append([farmer_up(bob=idle_bob[f]) for f in range(8)])
    rows.append([farmer_left(bob=idle_bob[f], blink=(f == 6)) for f in range(8)])
    rows.append([farmer_right(bob=idle_bob[f], blink=(f == 6)) for f in range(8)])
    walk_down, walk_up, walk_left = [], [], []
    for f in range(8):
        p, s, ls, rs, bob = walk_params(f)
        arm = int(round(math.sin(p)))
        walk_down.append(farmer_down(bob=bob, lstep=ls, rstep=rs, larm=-arm, rarm=arm))
        walk_up.append(farmer_up(bob=bob, lstep=ls, rstep=rs, larm=-arm, rarm=arm))
        fstep = int(round(2 * math.sin(p)))
        walk_left.append(farmer_left(bob=bob, fstep=fstep, arm=int(round(-1.2 * math.sin(p)))))
    rows.append(walk_down)
    rows.append(walk_up)
    rows.append([fr.flipped() for fr in walk_left])
    rows.append(walk_left)
    for i in range(8):
        rows.append([fr.copy() for fr in rows[i % 4]])
    for d in ('down', 'up', 'left', 'right'):
        rows.append([farmer_axe(d, f) for f in range(8)])
    for d in ('down', 'up', 'left', 'right'):
        rows.append([farmer_water(d, f) for f in range(8)])
    assert len(rows) == 24
    return sheet(rows, 8, FW, FH)


# ------------------------------------------------------------------- cow ----

COW, COW_D = P["white"], P["st3"]
SPOT, SPOT_D = P['ink2'], P['ink']
MUZZLE, MUZZLE_D = P['pk2'], P['pk1']
HORN = P['y4']
HOOF = P['st0']


def cow_frame(body_dy=0, head=(0, 0), legs=((0, 0), (0, 0), (0, 0), (0, 0)), tail=0,
              eye_closed=False, mouth_open=False, lying=False, chew=0, extra=None):
    """A cow facing right.  legs: (dx, lift) for far back, far front, near
    back, near front."""
    c = part()
    by = 18 + body_dy
    hx, hy = 25 + head[0], 12 + body_dy + head[1]
    leg_top = by + 4
    leg_x = (9, 20, 7, 18)
    if not lying:
        for i, (x0, (dx, lift)) in enumerate(zip(leg_x, legs)):
            if i >= 2:
                continue
            lg = part()
            lg.rect(x0 + dx, leg_top, x0 + dx + 1, 26 - lift, COW_D)
            lg.rect(x0 + dx, 27 - lift, x0 + dx + 1, 27 - lift, HOOF)
            stamp(c, lg)
    # tail
    t = part()
    ta = math.radians(100 + tail)
    tx0, ty0 = 5, by - 4
    tx1, ty1 = tx0 + math.cos(ta) * 7, ty0 + math.sin(ta) * 7
    t.line(tx0, ty0, tx1, ty1, COW_D)
    t.disc(tx1, ty1 + 0.5, 1.3, SPOT)
    stamp(c, t)
    body = part()
    body.shaded_ellipse(14, by, 9.5, 6.0, COW, COW_D, None, lx=-0.2, ly=-0.9, dark_at=0.45)
    for sx, sy, rx, ry in ((10, by - 2.5, 3.2, 2.6), (18, by + 1.0, 2.6, 2.2), (6.5, by + 1.5, 1.6, 1.8), (15, by - 5, 2.0, 1.2)):
        for yy in range(int(sy - ry) - 1, int(sy + ry) + 2):
            for xx in range(int(sx - rx) - 1, int(sx + rx) + 2):
                dx, dy = (xx + 0.5 - sx) / rx, (yy + 0.5 - sy) / ry
                if dx * dx + dy * dy <= 1 and body.opaque(xx, yy):
                    body.put(xx, yy, SPOT)
    if not lying:
        body.rect(11, by + 5, 13, by + 6, MUZZLE)
        body.put(11, by + 6, MUZZLE_D)
        body.put(13, by + 6, MUZZLE_D)
    stamp(c, body)
    if not lying:
        for i, (x0, (dx, lift)) in enumerate(zip(leg_x, legs)):
            if i < 2:
                continue
            lg = part()
            lg.rect(x0 + dx, leg_top, x0 + dx + 1, 26 - lift, COW)
            lg.rect(x0 + dx, 27 - lift, x0 + dx + 1, 27 - lift, HOOF)
            stamp(c, lg)
    else:
        for x0 in (6, 17):
            lg = part()
            lg.rect(x0, by + 5, x0 + 3, by + 6, COW_D)
            lg.put(x0 + 3, by + 6, HOOF)
            stamp(c, lg)
    # head
    h = part()
    h.rect(hx - 6, hy, hx - 2, hy + 4, COW)
    h.rect(hx - 6, hy + 3, hx - 2, hy + 4, COW_D)
    stamp(c, h)
    ear = part()
    ear.poly([(hx - 2, hy - 2), (hx - 7, hy - 3.5), (hx - 3, hy + 0.5)], COW_D)
    ear.put(hx - 5, hy - 2, MUZZLE)
    stamp(c, ear)
    hr = part()
    hr.vline(hx - 1, hy - 5, hy - 3, HORN)
    hr.put(hx, hy - 5, HORN)
    stamp(c, hr)
    h = part()
    h.shaded_ellipse(hx, hy, 3.6, 3.6, COW, COW_D, None, lx=-0.3, ly=-0.9, dark_at=0.5)
    h.rect(int(hx - 3), int(hy - 3), int(hx - 2), int(hy), SPOT)
    stamp(c, h)
    m = part()
    my = hy + 2 + chew
    m.shaded_ellipse(hx + 2.5, my, 2.8, 2.0, MUZZLE, MUZZLE_D, None, lx=0, ly=-1)
    stamp(c, m)
    c.put(hx + 4, my - 1, P['r1'])
    c.put(hx + 2, my - 1, P['r1'])
    if mouth_open:
        c.rect(hx + 2, my + 1, hx + 4, my + 2, P['r0'])
    ey = hy - 2
    if eye_closed:
        c.hline(hx, hx + 1, ey + 1, P['ink'])
    else:
        c.vline(hx + 1, ey, ey + 1, P['ink'])
        c.put(hx, ey, P['ink'])
    if extra:
        extra(c)
    c.outline(P['ink'])
    return c


def _grass_tuft(c, x, y, n=3):
    for i in range(n):
        c.vline(x + i * 2, y - 2 + (i % 2), y, P['g3'])
        c.put(x + i * 2, y - 2 + (i % 2), P['g4'])


def cow_walk(f, n=8, amp=1, bob_amp=1):
    p = f / n * 2 * math.pi
    s = math.sin(p)
    a = int(round(s * amp))
    lift_a = 1 if s > 0.3 else 0
    lift_b = 1 if s < -0.3 else 0
    legs = ((-a, lift_b), (a, lift_a), (a, lift_a), (-a, lift_b))
    bob = -bob_amp if abs(math.cos(p)) < 0.5 else 0
    return cow_frame(body_dy=bob, legs=legs, head=(0, bob and 0), tail=int(12 * math.sin(p)))


def cow_rows_right():
    rows = []
    # 31: lying down and chewing
    rows.append([cow_frame(body_dy=4, lying=True, head=(0, 1), chew=(f % 2), tail=40) for f in range(3)])
    # 32: walking
    rows.append([cow_walk(f) for f in range(8)])
    # 33: trotting
    rows.append([cow_walk(f, n=7, amp=2, bob_amp=1) for f in range(7)])
    # 34: blinking
    rows.append([cow_frame(eye_closed=(f == 1)) for f in range(3)])
    # 35: standing, swishing its tail
    rows.append([cow_frame(tail=[0, 20, 35, 15][f], head=(0, [0, 0, 1, 0][f])) for f in range(4)])

    # 36: grazing, head down and munching
    def grazing(f):
        chew = [0, 1, 0, 1, 0, 1, 0][f]

        def grass(c):
            _grass_tuft(c, 26, 29, 3)
            if f in (2, 5):
                c.put(29, 24, P['g4'])
        return cow_frame(head=(0, 9), chew=chew, tail=[0, 10, 20, 25, 20, 10, 0][f],
                         eye_closed=(f == 3), extra=grass)
    rows.append([grazing(f) for f in range(7)])

    # 37: mooing
    def moo(f):
        def lines(c):
            if f in (1, 2):
                for i in range(3):
                    c.put(29 + i % 2, 7 + i * 2 - (f - 1), P['white'])
        return cow_frame(head=(0, -2 if f in (1, 2) else 0), mouth_open=f in (1, 2), extra=lines)
    rows.append([moo(f) for f in range(4)])

    # 38: dozing
    def doze(f):
        def z(c):
            k = f % 3
            x, y = 27 + k, 9 - k * 2
            c.hline(x, x + 2, y, P['white'])
            c.put(x + 1, y + 1, P['white'])
            c.hline(x, x + 2, y + 2, P['white'])
        return cow_frame(body_dy=4, lying=True, head=(0, 2 + (f % 2)), eye_closed=True, tail=45, extra=z)
    rows.append([doze(f) for f in range(6)])
    return rows


def cow_sheet():
    right = cow_rows_right()
    left = [[fr.flipped() for fr in row] for row in right]
    rows = right + left
    counts = [len(r) for r in rows]
    assert counts == [3, 8, 7, 3, 4, 7, 4, 6, 3, 8, 7, 3, 4, 7, 4, 6], counts
    return sheet(rows, 8, FW, FH)


# ---------------------------------------------------------------- plants ----

KINDS = {
    'Pea': dict(body=(P['g4'], P['g3'], P['g5']), shape=(6.5, 6.5), top='pea'),
    'Rose': dict(body=(P['g3'], P['g2'], P['g4']), shape=(6.0, 6.5), top='rose'),
    'Pumpkin': dict(body=(P['o2'], P['o1'], P['o3']), shape=(8.0, 6.0), top='pumpkin'),
    'Thistle': dict(body=(hexc('6fb89a'), hexc('4a8e78'), hexc('9ad8b8')), shape=(6.0, 6.5), top='thistle'),
    'Bluebell': dict(body=(hexc('7f9ade'), hexc('5868b0'), hexc('aac0f2')), shape=(6.0, 7.0), top='thistle'),
    'Marigold': dict(body=(hexc('e8b040'), hexc('b07c28'), hexc('f6d27a')), shape=(7.0, 6.0), top='rose'),
}


def _leaf(c, x, y, ang, length, col, col_d):
    a = math.radians(ang)
    for i in range(length):
        t = i / max(1, length - 1)
        w = 1.6 * math.sin(math.pi * min(1.0, t * 1.1 + 0.05))
        px, py = x + math.cos(a) * i, y + math.sin(a) * i
        nx, ny = -math.sin(a), math.cos(a)
        for k in range(-2, 3):
            if abs(k) <= w:
                c.put(int(round(px + nx * k * 0.8)), int(round(py + ny * k * 0.8)), col if k <= 0 else col_d)


def _top(c, kind, cx, top, sway, f):
    k = KINDS[kind]['top']
    if k == 'pea':
        t = part()
        t.vline(int(cx), top - 2, top + 1, P['g2'])
        for i in range(7):
            a = i / 7 * 1.7 * math.pi
            r = 2.6 - i * 0.3
            t.put(int(round(cx + sway + 1 + math.cos(a) * r)), int(round(top - 4 + math.sin(a) * r)), P['g2'])
        _leaf(t, cx - 1, top, 200 - sway * 8, 6, P['g4'], P['g2'])
        _leaf(t, cx + 1, top, -20 - sway * 8, 6, P['g4'], P['g2'])
        # a pod hanging off the left leaf
        t.shaded_ellipse(cx - 6.5 + sway * 0.5, top - 1.5, 2.6, 1.6, P['g5'], P['g3'], None)
        t.put(int(cx - 7 + sway * 0.5), int(top - 2), P['g3'])
        stamp(c, t)
    elif k == 'rose':
        t = part()
        _leaf(t, cx - 1, top + 1, 205 - sway * 6, 5, P['g3'], P['g1'])
        _leaf(t, cx + 1, top + 1, -25 - sway * 6, 5, P['g3'], P['g1'])
        stamp(c, t)
        b = part()
        bx, by = cx + sway * 0.7, top - 3
        b.shaded_ellipse(bx, by, 4.6, 4.0, P['r2'], P['r1'], P['r3'])
        b.line(bx - 2, by - 1, bx + 1, by - 2, P['r1'])
        b.line(bx + 2, by - 1, bx + 1, by + 2, P['r1'])
        b.line(bx - 2, by + 1, bx, by + 2, P['r1'])
        b.put(int(bx), int(by), P['r0'])
        b.put(int(bx - 1), int(by - 3), P['r4'])
        stamp(c, b)
    elif k == 'pumpkin':
        t = part()
        t.rect(int(cx) - 1, top - 3, int(cx), top + 1, P['g1'])
        t.put(int(cx), top - 3, P['g2'])
        for i in range(8):
            a = -math.pi / 2 + i / 8 * 1.6 * math.pi
            r = 2.4
            t.put(int(round(cx + 3.5 + sway + math.cos(a) * r)), int(round(top - 3 + math.sin(a) * r)), P['g2'])
        _leaf(t, cx - 1, top - 1, 190 - sway * 8, 7, P['g3'], P['g1'])
        stamp(c, t)
    elif k == 'thistle':
        t = part()
        bx = cx + sway * 0.6
        t.shaded_ellipse(bx, top + 0.5, 3.6, 2.2, P['g2'], P['g1'], None)
        for i in range(-4, 5):
            h = 6 - abs(i) * 0.7
            x = int(round(bx + i * 0.8))
            t.vline(x, int(round(top - h)), top - 1, P['v2'] if i % 2 else P['v1'])
            t.put(x, int(round(top - h)), P['v4'] if i % 2 else P['v3'])
        for i in (-3, -1, 1, 3):
            t.put(int(round(bx + i * 1.2)), top + 1, P['g4'])
        stamp(c, t)


def plant_frame(kind, dx=0, dy=0, squash=0, sway=0, eyes='open', mouth='smile', red=0.0,
                scale=1.0, roots=0, brows=False, extra=None, glow=None, blush=True):
    look = KINDS[kind]
    base, dark, light = look['body']
    if red > 0:
        base, dark, light = (mix(base, hexc('ee5448'), red), mix(dark, hexc('aa2838'), red),
                             mix(light, hexc('fc9682'), red))
    rx, ry = look['shape']
    cx = 16 + dx
    cy = 21 + dy + squash * 0.5
    ry_eff = ry - squash * 0.5
    rx_eff = rx + squash * 0.5
    c = part()
    # roots
    r = part()
    for i, rxo in enumerate((-4, 0, 4)):
        lift = 1 if (roots and (i + roots) % 2 == 0) else 0
        x = cx + rxo
        ybase = 28 - lift if dy >= -1 else 28 + dy // 2
        r.vline(int(x), int(cy + ry_eff - 2), int(ybase), P['s3'])
        r.put(int(x - (1 if rxo < 0 else (-1 if rxo > 0 else 0))), int(ybase), P['s3'])
    stamp(c, r)
    # leaf arms
    a = part()
    _leaf(a, cx - rx_eff + 1, cy, 200 - sway * 10, 5, P['g3'], P['g1'])
    _leaf(a, cx + rx_eff - 1, cy, -20 - sway * 10, 5, P['g3'], P['g1'])
    stamp(c, a)
    b = part()
    b.shaded_ellipse(cx, cy, rx_eff, ry_eff, base, dark, light)
    if look['top'] == 'pumpkin':
        for ox in (-3.5, 0, 3.5):
            for yy in range(int(cy - ry_eff) + 1, int(cy + ry_eff)):
                xx = int(round(cx + ox * (1 - abs(yy + 0.5 - cy) / (ry_eff * 1.6))))
                if b.opaque(xx, yy) and abs(ox) > 0:
                    b.put(xx, yy, dark)
    if look['top'] in ('rose', 'thistle'):
        for ang in (200, 240, 300, 340, 20, 150):
            aa = math.radians(ang)
            b.put(int(round(cx + math.cos(aa) * (rx_eff + 0.8))), int(round(cy + math.sin(aa) * (ry_eff + 0.8))),
                  P['g1'] if look['top'] == 'rose' else P['v1'])
    stamp(c, b)
    _top(c, kind, cx, int(round(cy - ry_eff)) + 1, sway, 0)
    # face
    ex0, ex1, ey = int(cx - 3), int(cx + 2), int(round(cy - 1))
    ink = P['ink']
    if eyes == 'open':
        for ex in (ex0, ex1):
            c.vline(ex, ey, ey + 1, ink)
            c.put(ex + 1, ey, ink)
            c.put(ex + 1, ey + 1, ink)
            c.put(ex, ey, P['white'])
    elif eyes == 'blink':
        for ex in (ex0, ex1):
            c.hline(ex, ex + 1, ey + 1, ink)
    elif eyes in ('look_l', 'look_r'):
        o = -1 if eyes == 'look_l' else 0
        for ex in (ex0, ex1):
            c.rect(ex + o + 1, ey, ex + o + 1, ey + 1, ink)
            c.rect(ex + o, ey, ex + o, ey + 1, ink)
            c.put(ex + o + (1 if o else 0), ey, P['white'])
    elif eyes == 'angry':
        for ex in (ex0, ex1):
            c.rect(ex, ey, ex + 1, ey + 1, ink)
            c.put(ex + (1 if ex == ex0 else 0), ey + 1, P['white'])
    elif eyes == 'squeeze':
        c.put(ex0, ey - 1, ink)
        c.put(ex0 + 1, ey, ink)
        c.put(ex0, ey + 1, ink)
        c.put(ex1 + 1, ey - 1, ink)
        c.put(ex1, ey, ink)
        c.put(ex1 + 1, ey + 1, ink)
    if brows:
        c.line(ex0 - 1, ey - 3, ex0 + 1, ey - 2, ink)
        c.line(ex1 + 2, ey - 3, ex1, ey - 2, ink)
    my = ey + 3
    mcx = int(cx)
    if mouth == 'smile':
        c.put(mcx - 2, my - 1, ink)
        c.hline(mcx - 1, mcx, my, ink)
        c.put(mcx + 1, my - 1, ink)
    elif mouth == 'o':
        c.rect(mcx - 1, my, mcx, my + 1, P['r0'])
    elif mouth == 'frown':
        c.put(mcx - 2, my + 1, ink)
        c.hline(mcx - 1, mcx, my, ink)
        c.put(mcx + 1, my + 1, ink)
    elif mouth == 'grit':
        c.rect(mcx - 2, my, mcx + 1, my + 1, P['white'])
        c.hline(mcx - 2, mcx + 1, my + 2, ink)
        c.vline(mcx - 1, my, my + 1, P['st3'])
        c.vline(mcx + 1, my, my + 1, P['st3'])
    if blush:
        c.put(ex0 - 1, ey + 2, P['pk1'] if red < 0.3 else P['r1'])
        c.put(ex1 + 2, ey + 2, P['pk1'] if red < 0.3 else P['r1'])
    c.outline(P['ink'])
    if scale != 1.0:
        c = c.scaled(scale, scale, 16, 27)
    if glow is not None:
        g = c.copy()
        g.outline(glow)
        g.blit(c, 0, 0)
        c = g
    if extra:
        extra(c)
    return c


def _bang(c, x, y, on=True, col=None):
    col = col or P['r2']
    if not on:
        return
    m = Canvas(FW, FH)
    m.rect(x, y, x + 1, y + 4, col)
    m.rect(x, y + 6, x + 1, y + 7, col)
    m.outline(P['white'])
    m.outline(P['ink'])
    c.blit(m, 0, 0)


def _sweat(c, x, y):
    c.put(x, y, P['w4'])
    c.rect(x - 1, y + 1, x + 1, y + 2, P['w3'])
    c.put(x, y + 3, P['w2'])


def _steam(c, x, y, k):
    for i in range(3):
        c.put(x + (i + k) % 2, y - i * 2, (255, 255, 255, 200))


def _noise(seed, n):
    """Small deterministic hash noise in [0, 1)."""
    v = (seed * 374761393 + n * 668265263) & 0xffffffff
    v = ((v ^ (v >> 13)) * 1274126177) & 0xffffffff
    return ((v ^ (v >> 16)) & 0xffff) / 65536.0


def blast_frame(kind, f):
    """One frame of the blast; each must read as an explosion by itself."""
    c = part()
    cx, cy = 16, 18
    body = KINDS[kind]['body']
    # outer smoke, growing frame by frame
    smoke_r = [8, 9.5, 11, 12, 12.5, 13][f]
    fire_r = [10.5, 10.5, 10, 9, 8, 7][f]
    core_r = [6.5, 5.5, 5, 4, 3.5, 3][f]
    for i in range(14):
        a = i / 14 * 2 * math.pi + f * 0.3
        rr = smoke_r + (_noise(f, i) - 0.5) * 3
        px, py = cx + math.cos(a) * rr * 0.9, cy + math.sin(a) * rr * 0.8
        pr = 2.2 + _noise(i, f + 7) * 2.0
        c.shaded_ellipse(px, py, pr, pr, P['sm2'], P['sm1'], P['sm3'])
    for yy in range(FH):
        for xx in range(FW):
            dx, dy = xx + 0.5 - cx, (yy + 0.5 - cy) * 1.15
            d = math.hypot(dx, dy)
            wob = (_noise(xx * 31 + yy, f) - 0.5) * 2.2
            if d < core_r + wob * 0.5:
                c.put(xx, yy, P['y4'] if d < core_r * 0.6 else P['y3'])
            elif d < fire_r * 0.7 + wob:
                c.put(xx, yy, P['y2'])
            elif d < fire_r + wob:
                c.put(xx, yy, P['o2'] if d < fire_r * 0.85 + wob else P['r2'])
    # rays on the first flashes, debris and embers later
    if f <= 1:
        for i in range(8):
            a = i / 8 * 2 * math.pi + 0.2
            for r in range(int(fire_r) + 1, int(fire_r) + 4 - f):
                c.put(int(round(cx + math.cos(a) * r)), int(round(cy + math.sin(a) * r * 0.9)), P['y4'])
    for i in range(7):
        a = i / 7 * 2 * math.pi + 0.5
        r = 6 + f * 1.6 + _noise(i, 3) * 3
        px, py = int(round(cx + math.cos(a) * r)), int(round(cy + math.sin(a) * r * 0.85 + f * 0.4))
        col = body[0] if i % 3 else P['g3']
        c.put(px, py, col)
        c.put(px + 1, py, body[1])
    for i in range(5):
        a = i / 5 * 2 * math.pi + 1.1 + f
        r = fire_r + 2 + _noise(i, f + 11) * 4
        c.put(int(round(cx + math.cos(a) * r)), int(round(cy + math.sin(a) * r)), P['y3'] if i % 2 else P['o3'])
    c.outline(P['sm0'])
    return c


def plant_rows(kind):
    rows = []
    sway = [0, 1, 0, -1]
    # 4: standing, swaying gently
    rows.append([plant_frame(kind, sway=sway[f], squash=(1 if f == 2 else 0)) for f in range(4)])
    # 6: blinking
    rows.append([plant_frame(kind, sway=sway[f] * 0, eyes='blink' if f == 2 else 'open') for f in range(4)])
    # 5: looking about
    rows.append([plant_frame(kind, eyes=['look_l', 'look_l', 'look_r', 'look_r'][f], mouth='o' if f == 3 else 'smile') for f in range(4)])
    # 3: hopping along on its roots
    hop = [(0, 1, 1), (-2, 0, 2), (-4, -1, 1), (-3, -1, 2), (-1, 0, 1), (0, 2, 2)]
    rows.append([plant_frame(kind, dy=h, squash=s, sway=(1 if f < 3 else -1), roots=r)
                 for f, (h, s, r) in enumerate(hop)])
    # 1 and 0: waddling to either side
    rows.append([plant_frame(kind, dx=[-1, -1, 0, 1, 1, 0][f], dy=[0, -1, 0, 0, -1, 0][f], roots=f % 2 + 1,
                             sway=[-1, -1, 0, 1, 1, 0][f]) for f in range(6)])
    rows.append([plant_frame(kind, dy=[0, -2, -3, -2, 0, 1][f], squash=[1, 0, 0, 0, 1, 2][f], roots=f % 2 + 1,
                             mouth='o' if f in (2, 3) else 'smile') for f in range(6)])

    # 24: warning: red in the face, shaking, with a big "!"
    def warning(f, variant):
        def deco(c):
            _bang(c, 26, 1, on=(f % 2 == 0) or variant == 1)
            if variant == 0:
                _sweat(c, 6, 10 + f % 2)
            else:
                _steam(c, 6 + (f % 2), 12, f)
                _steam(c, 24 - (f % 2), 12, f + 1)
        return plant_frame(kind, dx=[-1, 1, -1, 1][f], red=[0.7, 0.8, 0.7, 0.8][f] + 0.05 * variant,
                           eyes='angry', brows=True, mouth='grit' if variant != 2 else 'frown',
                           extra=deco, sway=[-1, 1, -1, 1][f])
    rows.append([warning(f, 0) for f in range(4)])
    rows.append([warning(f, 1) for f in range(4)])
    rows.append([warning(f, 2) for f in range(4)])

    # 27: swelling up before the blast
    def swell(f, alt=False):
        t = f / 6
        glow = None
        if f >= 4:
            glow = P['y3'] if f % 2 == 0 else P['white']
        fr = plant_frame(kind, scale=1.0 + 0.32 * t, red=0.75 + 0.25 * t, eyes='squeeze', mouth='o',
                         dx=(f % 2) * (1 if alt else -1) if f >= 2 else 0, glow=glow, brows=f < 3)
        if f >= 5:
            fr.tint(P['y4'], 0.2 if f == 5 else 0.35)
            for i in range(6):
                a = i / 6 * 2 * math.pi + f
                fr.put(int(round(16 + math.cos(a) * 13)), int(round(19 + math.sin(a) * 11)), P['y4'])
        return fr
    rows.append([swell(f) for f in range(7)])
    rows.append([swell(f, True) for f in range(7)])
    # 29: flashing
    rows.append([swell(6), swell(4)])
    # 30: the blast
    rows.append([blast_frame(kind, f) for f in range(6)])
    counts = [len(r) for r in rows]
    assert counts == [4, 4, 4, 6, 6, 6, 4, 4, 4, 7, 7, 2, 6], counts
    return rows


def plant_sheet(kind):
    return sheet(plant_rows(kind), 7, FW, FH)
