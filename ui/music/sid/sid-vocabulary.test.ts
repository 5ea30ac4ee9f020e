import { describe, expect, it } from 'vitest';
import {
  noteMidi,
  noteName,
  parseEffect,
  parseTypedNote,
  parseWaveform,
  WAVEFORM_CHOICES,
  waveformBits,
  waveformSymbols,
} from './sid-vocabulary';

describe('waveform combinations', () => {
  it.each([
    ['pulse', 'pulse'],
    [' pulse + triangle ', 'triangle+pulse'],
    ['noise+sawtooth+triangle+pulse', 'triangle+sawtooth+pulse+noise'],
    ['pulse+pulse', 'pulse'],
    ['silent', 'silent'],
    ['square', null],
    ['pulse+silent', null],
    ['', null],
    ['Pulse', null],
  ])('%j parses as %j', (text, canonical) => {
    expect(parseWaveform(text)).toBe(canonical);
  });

  it('offers 16 canonical combinations with distinct control bits', () => {
    expect(WAVEFORM_CHOICES).toHaveLength(16);
    for (const choice of WAVEFORM_CHOICES) expect(parseWaveform(choice)).toBe(choice);
    expect(new Set(WAVEFORM_CHOICES.map(waveformBits)).size).toBe(16);
    expect(waveformBits('triangle+pulse+noise')).toBe(16 + 64 + 128);
  });

  it('shows symbols', () => {
    expect(waveformSymbols('triangle+sawtooth+pulse+noise')).toBe('△ + ╱ + ▯ + ▦');
    expect(waveformSymbols('silent')).toBe('∅ Silent');
  });
});

describe('note names', () => {
  it.each([
    [60, 'C-4'],
    [70, 'A#4'],
    [24, 'C-1'],
    [95, 'B-6'],
    [0, 'C--1'],
  ])('MIDI %i is %s', (midi, name) => {
    expect(noteName(midi)).toBe(name);
  });

  it.each([
    ['C-4', 60],
    ['c#4', 61],
    ['A-4', 69],
    ['b-9', 131],
    ['H-4', null],
    ['E#4', null],
    ['C4', null],
    ['C-10', null],
    ['OFF', null],
  ])('%s reads as %j', (text, midi) => {
    expect(noteMidi(text)).toBe(midi);
  });

  it.each([
    ['c4', 'C-4'],
    ['c#4', 'C#4'],
    ['off', 'OFF'],
    ['H4', null],
    ['C44', null],
  ])('typed %j becomes %j', (text, stored) => {
    expect(parseTypedNote(text)).toBe(stored);
  });
});

describe('effects', () => {
  it.each([
    ['A47', 1, 0x47],
    ['v2f', 2, 0x2f],
    ['U04', 3, 4],
    ['D10', 4, 16],
    ['FFF', 5, 255],
    ['Z12', 0, 0],
    ['A4', 0, 0],
    ['AXY', 0, 0],
    ['', 0, 0],
  ])('%j is effect %i with parameter %i', (text, number, param) => {
    expect(parseEffect(text)).toMatchObject({ number, param });
  });
});
