import { describe, expect, it } from 'vitest';
import { INVALID_SOUND, MAX_SOUND_STEPS, readSound, withWorkshopTarget, writeSound } from './sfx-format';
import { addStep, applyStarter, checkNewSoundName, editStep, newSound, removeStep, selectStep, soundDownloadName, STARTER_SOUNDS } from './sfx-model';

describe('step strip', () => {
  it('adds a copy of the selected step with 120 ms and selects it', () => {
    const sound = editStep(newSound('nes'), 0, { startHz: 500 });
    const { sound: added, selected } = addStep(sound, 0);
    expect(selected).toBe(1);
    expect(added.steps[1]).toMatchObject({ startHz: 500, durationMs: 120 });
    expect(added.durationMs).toBe(120);
  });

  it('does nothing when removing the only step', () => {
    const sound = newSound('nes');
    expect(removeStep(sound, 0).sound).toBe(sound);
  });

  it('mirrors the selected step at the top level and marks any edit Custom', () => {
    const shot = applyStarter(newSound('nes'), STARTER_SOUNDS[0]);
    expect(shot.preset).toBe('Player shot');
    const two = addStep(shot, 0).sound;
    expect(selectStep(two, 0).durationMs).toBe(110);
    expect(two.preset).toBe('Custom');
    const removed = removeStep(two, 0);
    expect(removed.sound.steps).toHaveLength(1);
    expect(removed.sound.durationMs).toBe(120);
  });

  it('merges a starter patch into the SID instrument', () => {
    const womp = applyStarter(newSound('c64'), STARTER_SOUNDS.find((starter) => starter.id === 'womp')!);
    expect(womp.sid.instrument).toMatchObject({ name: 'Invader womp', waveform: 'triangle', decay: 4, arpeggio: [0, -5], pulseModDepth: 0 });
    expect(womp.steps).toEqual([{ durationMs: 190, channel: 'triangle', startHz: 92, endHz: 72, volume: 0.62, duty: 0.5, noiseMode: 'white' }]);
  });
});

describe('sound files', () => {
  it('reads 255 steps, the most its player counts in a byte, and refuses 256 with the reason', () => {
    const steps = (count: number) => JSON.stringify({ ...JSON.parse(writeSound(newSound('nes'))), steps: Array.from({ length: count }, () => ({})) });
    expect(readSound(steps(MAX_SOUND_STEPS)).steps).toHaveLength(255);
    expect(() => readSound(steps(256))).toThrow(/^A sound holds at most 255 steps, as its player counts them in one byte; this file has 256\.$/);
  });

  it('writes and reads back the same sound', () => {
    const sound = addStep(applyStarter(newSound('c64'), STARTER_SOUNDS[3]), 0).sound;
    expect(readSound(writeSound(sound))).toEqual(sound);
    expect(writeSound(sound).endsWith('}\n')).toBe(true);
  });

  it('reads the older tag, merges the SID settings key by key and repairs the Amiga voice', () => {
    const sound = readSound(
      JSON.stringify({
        format: 'glimbystudio-nes-sound',
        version: 1,
        name: 'Old',
        channel: 'noise',
        apiTarget: 'amiga',
        sid: { voice: 1, filter: { cutoff: 300 }, instrument: { decay: 9, arpeggio: [] } },
        amiga: { voice: 7.6, masterVolume: -4 },
        steps: [],
      }),
    );
    expect(sound.format).toBe('glimbystudio-sound');
    expect(sound.sid).toMatchObject({ voice: 1, model: '6581', filter: { mode: 'off', cutoff: 300, resonance: 4 } });
    expect(sound.sid.instrument).toMatchObject({ name: 'Arcade SFX patch', decay: 9, arpeggio: [0], waveTable: [] });
    expect(sound.amiga).toEqual({ clock: 'pal', voice: 3, masterVolume: 0 });
    // An empty step list becomes one step of the top-level values.
    expect(sound.steps).toEqual([{ durationMs: 180, channel: 'noise', startHz: 440, endHz: 220, volume: 0.72, duty: 0.5, noiseMode: 'white' }]);
  });

  it.each([
    ['not JSON', '{'],
    ['another tag', JSON.stringify({ format: 'glimbystudio-music', version: 1, name: 'x', channel: 'pulse1' })],
    ['another version', JSON.stringify({ format: 'glimbystudio-sound', version: 2, name: 'x', channel: 'pulse1' })],
    ['no name', JSON.stringify({ format: 'glimbystudio-sound', version: 1, channel: 'pulse1' })],
    ['a channel that is not a string', JSON.stringify({ format: 'glimbystudio-sound', version: 1, name: 'x', channel: 2 })],
    ['an array', '[]'],
  ])('refuses %s', (_, text) => {
    expect(() => readSound(text)).toThrow(INVALID_SOUND);
  });

  it('brings zero, negative and wrongly typed step values into range', () => {
    const sound = readSound(
      JSON.stringify({
        format: 'glimbystudio-sound',
        version: 1,
        name: 'Bad',
        channel: 'pulse1',
        steps: [{ durationMs: 0, startHz: -50, endHz: 0, volume: 3, channel: 'bell', duty: 'wide' }],
      }),
    );
    expect(sound.steps[0]).toEqual({ durationMs: 1, channel: 'pulse1', startHz: 1, endHz: 1, volume: 1, duty: 0.5, noiseMode: 'white' });
  });

  it('gives way to the workshop target and names downloads by the extension of the target', () => {
    const sound = withWorkshopTarget(newSound('nes', 'Big Boom!'), 'c64');
    expect(sound.apiTarget).toBe('c64');
    expect(soundDownloadName(sound)).toBe('big-boom-.c64sound.json');
    expect(soundDownloadName({ name: '', apiTarget: 'atari7800' })).toBe('sound.nessound.json');
    expect(soundDownloadName({ name: 'x', apiTarget: 'amiga' })).toBe('x.amigasound.json');
  });

  it('refuses a blank new-sound name or one with a folder separator', () => {
    expect(checkNewSoundName('  ')).toBeNull();
    expect(checkNewSoundName('a/b')).toBeNull();
    expect(checkNewSoundName('a\\b')).toBeNull();
    expect(checkNewSoundName(' zap ')).toBe('zap');
  });
});
