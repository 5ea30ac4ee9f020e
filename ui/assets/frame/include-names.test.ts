import { describe, expect, it } from 'vitest';
import { includeNameRuleA, includeNameRuleB, includeNameRuleC } from './include-names';

describe('include name rules', () => {
  it.each([
    // raw, rule A, rule B, rule C
    ['player', null, 'player.cbi', 'player.cbi'],
    ['game/player-sprites', 'game/player-sprites.cbi', 'game/player-sprites.cbi', null],
    ['  hero-SPRITES.CBI ', 'hero-SPRITES.CBI', 'hero-SPRITES.CBI', '  hero-SPRITES.CBI .cbi'],
    ['', null, null, null],
    ['   ', null, null, null],
    ['../outside-sprites', null, null, null],
    ['a/../b-sprites', null, null, null],
    ['./x-sprites', null, null, null],
    ['a//b-sprites', null, null, null],
    ['/abs-sprites', null, null, null],
    ['a\\b-sprites', null, null, null],
    ['trailing/', null, null, null],
    ['..', null, null, '...cbi'],
  ])('%j: A %j, B %j, C %j', (raw, a, b, c) => {
    expect([includeNameRuleA(raw), includeNameRuleB(raw), includeNameRuleC(raw)]).toEqual([a, b, c]);
  });
});
