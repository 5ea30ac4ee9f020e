import { describe, expect, it } from 'vitest';
import { fileDocument, type Document } from './document-model';
import { unsavedConfirmLabel, unsavedHeading, unsavedRowDetail, unsavedSummary } from './unsaved-changes-model';

describe('unsaved-changes dialog texts', () => {
  it.each([
    [3, 3, 'All 3 changed files will be saved.', 'Save 3 files and continue'],
    [1, 1, 'All 1 changed file will be saved.', 'Save 1 file and continue'],
    [1, 0, 'No files will be saved; the change is discarded.', 'Discard and continue'],
    [2, 0, 'No files will be saved; every change is discarded.', 'Discard and continue'],
    [3, 2, '1 file will be discarded.', 'Save 2 files and continue'],
    [4, 1, '3 files will be discarded.', 'Save 1 file and continue'],
  ])('%i files, %i ticked', (total, ticked, summary, label) => {
    expect(unsavedSummary(total, ticked)).toBe(summary);
    expect(unsavedConfirmLabel(ticked)).toBe(label);
  });

  it('names the action, or switching projects', () => {
    expect(unsavedHeading('opening Space.glimby')).toBe('Save changes before opening Space.glimby?');
    expect(unsavedHeading()).toBe('Save changes before switching projects?');
  });

  it('describes where each file lives', () => {
    const untitled: Document = { id: 'untitled:u.cbs', path: null, name: 'u.cbs', content: 'x', savedContent: '' };
    expect(unsavedRowDetail(untitled, null)).toBe('Not saved yet — you will be asked where to put it');
    const inside = fileDocument('C:\\Games\\Space\\src\\main.cbs', '');
    expect(unsavedRowDetail(inside, 'C:\\Games\\Space\\Space.glimby')).toBe('src/main.cbs');
    expect(unsavedRowDetail(inside, '/home/ann/Other/Other.glimby')).toBe('C:\\Games\\Space\\src\\main.cbs');
  });
});
