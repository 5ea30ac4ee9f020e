import { describe, expect, it } from 'vitest';
import { fileDocument, type Document } from './document-model';
import { unsavedConfirmLabel, unsavedHeading, unsavedRowDetail, unsavedSummary } from './unsaved-changes-model';

describe('unsaved-changes dialog texts', () => {
  it.each([
    [3, 3, 'All 3 changed items will be saved.', 'Save'],
    [1, 1, 'All 1 changed item will be saved.', 'Save'],
    [1, 0, 'Nothing will be saved; the change is discarded.', 'Save'],
    [2, 0, 'Nothing will be saved; every change is discarded.', 'Save'],
    [3, 2, '1 item will be discarded.', 'Save 2 of 3'],
    [4, 1, '3 items will be discarded.', 'Save 1 of 4'],
  ])('%i rows, %i ticked', (total, ticked, summary, label) => {
    expect(unsavedSummary(total, ticked)).toBe(summary);
    expect(unsavedConfirmLabel(total, ticked)).toBe(label);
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
