"""The shipped levels, gentle to hard. The game's list of them (src/level/ShippedLevels.hpp)
names the same files in the same order."""
from map import Layout

# The medals, in whole seconds: bronze about the weak autoplayer's median game, gold about the
# strong one's (docs/levels.md has the figures), silver between. The Pond Garden plays by the
# game's own rules and figures; only its medals are its own.
SHIPPED = Layout(medals=(360, 410, 460))

# Three beds hug the pond and a fourth is across the path, so every trip to the water is a few
# steps, and the one cow starts at the far end of the pasture. Three beds would be the fewest the
# game plays (it ends below 12 plants), but then the first plant lost ends the game, long before
# an untended garden of four.
GENTLE = Layout(
    file='gentle.tmj',
    title='The Kitchen Garden',
    description='Four beds by the pond and one sleepy cow: a first garden.',
    patches=[
        ('Patch1', 'Pea', 17, 33),
        ('Patch2', 'Pumpkin', 36, 33),
        ('Patch3', 'Rose', 27, 47),
        ('Patch4', 'Thistle', 28, 21),
    ],
    # the two by the dock would lie on the beds' edges
    flower_beds=[(33, 26, 3, 1), (11, 32, 3, 1), (17, 39, 3, 1), (17, 16, 2, 2), (40, 24, 2, 1),
                 (47, 31, 4, 1)],
    cows=[('Cow1', 48, 17)],
    player_start=(472, 520),
    # A first game is forgiven: at two thirds of the game's pace an untended garden lasts past
    # 100 s, and the north bed and then the east one start a little dry, so that they go one
    # after another after the bed the cow eats, not with it.
    pace=65,
    starts={'Patch4': (85, 100), 'Patch2': (92, 100)},
    medals=(760, 930, 1100),
)

# The pond lies in the south-west corner, the six beds are spread over the whole garden, the far
# ones half the map away from the dock, and three cows graze.
HARD = Layout(
    file='hard.tmj',
    title='The Dry Acre',
    description='Six beds spread wide, the pond far off, and three hungry cows.',
    patches=[
        ('Patch1', 'Pea', 12, 11),
        ('Patch2', 'Rose', 28, 12),
        ('Patch3', 'Pumpkin', 28, 21),
        ('Patch4', 'Thistle', 40, 33),
        ('Patch5', 'Bluebell', 40, 45),
        ('Patch6', 'Marigold', 28, 46),
    ],
    cows=[('Cow1', 39, 15), ('Cow2', 48, 17), ('Cow3', 44, 12)],
    player_start=(456, 440),
    # Pressed from the first minute: a little faster than the game's pace, and every bed but
    # the one nearest the dock starts short of water or heart, the far ones most, so the first
    # warnings come before the first trip to the water is done and the beds fail one by one.
    pace=110,
    starts={'Patch1': (65, 90), 'Patch2': (75, 100), 'Patch3': (85, 95), 'Patch4': (90, 80), 'Patch5': (100, 90)},
    medals=(170, 195, 220),
    pond=dict(row=47.0, col=14.0, rr=3.6, rc=5.2),
    dock_at=(13, 41),
    paths=[
        (7, 28, 53, 30),
        (23, 8, 25, 28),
        (43, 19, 46, 28),
        (13, 30, 15, 41),
    ],
    trees=[('oak', 7, 7), ('apple', 31, 7), ('pine', 8, 13), ('oak', 7, 20), ('apple', 7, 31),
           ('oak', 48, 22), ('apple', 37, 22), ('pine', 50, 34), ('oak', 21, 49),
           ('apple', 48, 40), ('pine', 22, 38)],
    small=[('bush', 18, 8), ('berrybush', 8, 26), ('bluebush', 41, 26), ('rock', 11, 18),
           ('mossrock', 51, 33), ('bush', 24, 50), ('berrybush', 40, 51), ('rock', 10, 36),
           ('hay', 38, 9), ('hay', 39, 9), ('hay', 51, 11), ('bush', 25, 9), ('rock', 52, 48),
           ('mossrock', 23, 44), ('hay', 38, 18)],
    boulders=[(33, 40), (15, 8)],
    flower_beds=[(33, 26, 3, 1), (19, 32, 3, 1), (32, 31, 4, 1), (23, 31, 4, 1),
                 (17, 16, 2, 2), (40, 24, 2, 1), (47, 31, 4, 1)],
    pond_decor=[('lily', 11, 45), ('lily', 16, 48), ('lily', 12, 49), ('reeds', 9, 46),
                ('reeds', 18, 45), ('lily', 17, 46), ('reeds', 15, 50)],
)

LEVELS = (GENTLE, SHIPPED, HARD)
