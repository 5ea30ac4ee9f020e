import { describe, expect, it } from 'vitest';
import { dragView, dropPlan, leftAloneMessage } from './drop-routing';

const nowhere = { overSidWorkshop: false, overEditor: false };
const overEditor = { overSidWorkshop: false, overEditor: true };
const overSid = { overSidWorkshop: true, overEditor: false };

describe('drag overlays', () => {
  it('shows the project overlay for a .glimby among the paths and marks the editor without its hint', () => {
    const view = dragView(['/x/a.cbs', '/x/Game.GLIMBY'], nowhere);
    expect(view.overlay).toEqual({ title: 'Drop to open project', detail: 'Game.GLIMBY replaces the project that is open' });
    expect(view).toMatchObject({ editorMarked: true, editorHint: false });
  });

  it('shows the tune overlay only over the SID Music Workshop', () => {
    expect(dragView(['/m/song.sid'], overSid).overlay?.title).toBe('Drop to import a tune');
    expect(dragView(['/m/song.sid'], overEditor).overlay).toBeNull();
  });

  it('shows the charset overlay and the editor hint when over the editor', () => {
    const view = dragView(['/c/font.c64charset.json'], overEditor);
    expect(view.overlay?.detail).toBe(
      'font.c64charset.json opens in the Charset/Tile Editor · .c64charset.json, .atari8charset.json or .64c',
    );
    expect(view).toMatchObject({ editorMarked: true, editorHint: true });
    expect(dragView(['/a.cbs'], nowhere)).toEqual({ overlay: null, editorMarked: false, editorHint: false });
  });
});

describe('drop routing', () => {
  it('opens the project and counts the other files', () => {
    expect(dropPlan(['/a.cbs', '/p/x.glimby', '/b.txt', '/c.wav'], overEditor, true)).toEqual({
      kind: 'project',
      path: '/p/x.glimby',
      others: 3,
    });
    expect(leftAloneMessage(3)).toBe(
      'Dropped 3 other files with it, which were left alone: the drop opened a project rather than importing.',
    );
    expect(leftAloneMessage(1)).toBe(
      'Dropped 1 other file with it, which was left alone: the drop opened a project rather than importing.',
    );
  });

  it('hands a tune over the SID workshop to it, a music file without a project to the Music Workshop, the rest to import', () => {
    expect(dropPlan(['/a.mid'], overSid, true)).toEqual({ kind: 'tune', path: '/a.mid' });
    expect(dropPlan(['/a.mod', '/b.cbs'], overEditor, false)).toEqual({ kind: 'music', path: '/a.mod' });
    expect(dropPlan(['/a.mod', '/b.cbs'], overEditor, true)).toEqual({ kind: 'import', paths: ['/a.mod', '/b.cbs'] });
    expect(dropPlan([], overEditor, true)).toEqual({ kind: 'nothing' });
  });

  it('hands a module, sample or MIDI file dropped on the open Music Workshop to it instead of the project', () => {
    const overMusic = { overSidWorkshop: false, overEditor: true, overMusicWorkshop: true };
    expect(dropPlan(['/b.cbs', '/a.MOD'], overMusic, true)).toEqual({ kind: 'music', path: '/a.MOD' });
    expect(dropPlan(['/a.midi'], overMusic, true)).toEqual({ kind: 'music', path: '/a.midi' });
    expect(dropPlan(['/song.FTM'], overMusic, true)).toEqual({ kind: 'music', path: '/song.FTM' });
    expect(dropPlan(['/song.txt'], overMusic, true)).toEqual({ kind: 'music', path: '/song.txt' });
    expect(dropPlan(['/song.txt'], { ...overMusic, overMusicWorkshop: false }, true)).toEqual({ kind: 'import', paths: ['/song.txt'] });
    expect(dropPlan(['/a.sng', '/b.cbs'], overMusic, true)).toEqual({ kind: 'import', paths: ['/a.sng', '/b.cbs'] });
    expect(dropPlan(['/p/x.glimby', '/a.wav'], overMusic, true)).toMatchObject({ kind: 'project' });
    expect(dragView(['/a.wav'], overMusic)).toEqual({
      overlay: { title: 'Drop to import music', detail: 'a.wav opens in the Music Workshop · MIDI, ProTracker .mod, FamiTracker, or a WAV or 8SVX sample' },
      editorMarked: false,
      editorHint: false,
    });
  });
});

describe('pictures dropped on a graphics workshop', () => {
  const overWorkshop = { overSidWorkshop: false, overEditor: false, overGraphicsWorkshop: true };
  it('hands the PNG to the workshop under the pointer, and copies it into the project elsewhere', () => {
    expect(dragView(['/art/Level.PNG'], overWorkshop).overlay?.title).toBe('Drop to import a picture');
    expect(dropPlan(['/art/notes.txt', '/art/Level.PNG'], overWorkshop, true)).toEqual({ kind: 'picture', path: '/art/Level.PNG' });
    expect(dropPlan(['/art/Level.png'], nowhere, true)).toEqual({ kind: 'import', paths: ['/art/Level.png'] });
    // A project among the paths still opens the project.
    expect(dropPlan(['/art/Level.png', '/p/Game.glimby'], overWorkshop, true).kind).toBe('project');
  });
});
