import { beforeEach, describe, expect, it } from 'vitest';
import { assetHost, chooseToolsOption, closeWorkshops, discardWorkshop, hideWorkshops, reportWorkshopStatus, resetAssetHost, setHostServices, showAsset, unsavedWorkshops } from './asset-host';
import { slotOf } from './host-state-model';

let questions: string[];
let answer: boolean;
let logs: string[];

beforeEach(() => {
  resetAssetHost();
  questions = [];
  logs = [];
  answer = false;
  setHostServices({
    ask: async (question) => {
      questions.push(question);
      return answer;
    },
    log: (kind, text) => logs.push(`${kind}: ${text}`),
    amigaEditors: () => false,
    buildTarget: () => 'c64',
  });
});

const shapes = { format: 'glimbystudio-portable-shapes' };

describe('workshop host', () => {
  it('a Tools choice opens the workshop for its machine and forgets the workshops behind the entry', async () => {
    showAsset('sprites', {}, '/p/sprites/a.c64sprite.json');
    showAsset('charset', {}, '/p/charsets/a.c64charset.json');
    showAsset('shapes', shapes, '/p/shapes/a.shapes.json');
    await chooseToolsOption('charset', { workshop: 'charset', target: 'c64', label: 'Commodore 64' });
    const state = assetHost.get();
    expect(state).toMatchObject({ open: 'charset', workshopTarget: 'c64' });
    expect([slotOf(state, 'charset').asset, slotOf(state, 'sprites').asset]).toEqual([null, null]);
    expect(slotOf(state, 'shapes').asset).toBe(shapes);
  });

  it('asks before "Back to code" drops unsaved edits of a loaded asset, and keeps them on Cancel', async () => {
    showAsset('shapes', shapes, '/p/shapes/a.shapes.json');
    reportWorkshopStatus('shapes', { dirty: true });
    expect(await closeWorkshops('shapes')).toBe(false);
    expect(questions).toEqual(['Portable Shapes Editor has unsaved changes. Discard them?']);
    expect(assetHost.get()).toMatchObject({ open: 'shapes', slots: { shapes: { asset: shapes } } });
    answer = true;
    expect(await closeWorkshops('shapes')).toBe(true);
    expect(assetHost.get().open).toBeNull();
    expect(slotOf(assetHost.get(), 'shapes').asset).toBeNull();
  });

  it('does not ask for a fresh drawing, which stays in the hidden workshop', async () => {
    await chooseToolsOption('shapes', { workshop: 'shapes', target: 'c64', label: '' });
    reportWorkshopStatus('shapes', { dirty: true });
    expect(await closeWorkshops('shapes')).toBe(true);
    await chooseToolsOption('shapes', { workshop: 'shapes', target: 'c64', label: '' });
    expect(questions).toEqual([]);
    expect(assetHost.get().mounted).toEqual(['shapes']);
  });

  it('the charset workshop closes alone and keeps the workshop target', async () => {
    showAsset('shapes', shapes, '/p/shapes/a.shapes.json');
    await chooseToolsOption('charset', { workshop: 'charset', target: 'atari800', label: 'Atari 8-bit' });
    await closeWorkshops('charset');
    expect(assetHost.get()).toMatchObject({ open: null, workshopTarget: 'atari800' });
    expect(slotOf(assetHost.get(), 'shapes').asset).toBe(shapes);
  });

  it('opening a text file hides the workshops but keeps unsaved edits', () => {
    showAsset('shapes', shapes, '/p/shapes/a.shapes.json');
    showAsset('sprites', {}, '/p/sprites/a.c64sprite.json');
    reportWorkshopStatus('shapes', { dirty: true });
    hideWorkshops();
    expect(assetHost.get().open).toBeNull();
    expect(slotOf(assetHost.get(), 'shapes').asset).toBe(shapes);
    expect(slotOf(assetHost.get(), 'sprites').asset).toBeNull();
  });

  it('refuses the Music Workshop for an Amiga build target with the setting off', async () => {
    setHostServices({ buildTarget: () => 'amiga' });
    await chooseToolsOption('music', { workshop: 'music', target: 'amiga', label: '' });
    expect(assetHost.get().open).toBeNull();
    expect(logs).toEqual([expect.stringMatching(/^info: The Music Workshop is switched off for the Amiga/)]);
  });
});

describe('unsaved workshop work', () => {
  it('offers Save before a workshop that can save loses its edits, and saves with its own save', async () => {
    const saveQuestions: string[] = [];
    let choice: 'save' | 'discard' | 'cancel' = 'cancel';
    setHostServices({ askSave: async (question) => (saveQuestions.push(question), choice) });
    const saved: string[] = [];
    let saveWorks = true;
    showAsset('shapes', shapes, '/p/shapes/a.shapes.json');
    reportWorkshopStatus('shapes', { dirty: true, save: async () => (saved.push('shapes'), saveWorks) });

    expect(await closeWorkshops('shapes')).toBe(false);
    expect(saveQuestions).toEqual(['Portable Shapes Editor has unsaved changes. Save them first?']);
    expect(slotOf(assetHost.get(), 'shapes').asset).toBe(shapes);
    // A save that fails or is abandoned keeps the edits.
    choice = 'save';
    saveWorks = false;
    expect(await closeWorkshops('shapes')).toBe(false);
    saveWorks = true;
    expect(await closeWorkshops('shapes')).toBe(true);
    expect(saved).toEqual(['shapes', 'shapes']);
    expect(questions).toEqual([]);
  });

  it('lists dirty workshops, never-saved ones included, and Don\'t Save takes one down', () => {
    const save = async () => true;
    showAsset('sidMusic', {}, null);
    reportWorkshopStatus('sidMusic', { dirty: true, save });
    showAsset('nesTiles', {}, '/p/tiles/a.nestilemap.json');
    reportWorkshopStatus('nesTiles', { dirty: false, save });
    reportWorkshopStatus('shapes', { dirty: true, save });
    expect(unsavedWorkshops().map(({ key, currentFile }) => [key, currentFile])).toEqual([
      ['shapes', null],
      ['sidMusic', null],
    ]);
    discardWorkshop('sidMusic');
    expect(unsavedWorkshops().map(({ key }) => key)).toEqual(['shapes']);
    expect(assetHost.get().mounted).not.toContain('sidMusic');
  });
});
