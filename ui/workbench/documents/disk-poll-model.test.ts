import { describe, expect, it } from 'vitest';
import { fileDocument, pathKey, type Document } from './document-model';
import { applyDiskText, applyPollAnswer, pollRequests, ReadFailureTracker, WriteTracker } from './disk-poll-model';
import { keepMyChanges } from './tab-menu';

describe('disk text against a document', () => {
  const saved = fileDocument('/p/a.cbs', 'one');

  it('raises the change once, and not again for ignored text', () => {
    const changed = applyDiskText(saved, 'two');
    expect(changed.externalContent).toBe('two');
    expect(applyDiskText(changed, 'two')).toBe(changed);
    const kept = keepMyChanges(changed);
    expect(applyDiskText(kept, 'two')).toBe(kept);
    expect(applyDiskText(kept, 'three').externalContent).toBe('three');
  });

  it('leaves unchanged text alone and drops a banner whose file went back', () => {
    expect(applyDiskText(saved, 'one')).toBe(saved);
    expect(applyDiskText({ ...saved, externalContent: 'two' }, 'one').externalContent).toBeUndefined();
  });

  it('marks a dirty document as changed without touching its edits', () => {
    const next = applyDiskText({ ...saved, content: 'mine' }, 'theirs');
    expect(next).toMatchObject({ content: 'mine', savedContent: 'one', externalContent: 'theirs' });
  });
});

describe('a poll round and our own writes', () => {
  const a = fileDocument('/p/a.cbs', 'old');
  const b = fileDocument('/p/b.cbs', 'b');
  const untitled: Document = { id: 'untitled:untitled.cbs', path: null, name: 'untitled.cbs', content: '', savedContent: '' };

  it('reads every document with a path except those being written', () => {
    const writes = new WriteTracker(pathKey);
    writes.begin('/p//a.cbs');
    writes.begin('/p/B.cbs'); // another file on Linux
    expect(pollRequests([a, b, untitled], writes).map((r) => r.path)).toEqual(['/p/b.cbs']);
    writes.end('/p//a.cbs');
    writes.end('/p/B.cbs');
    expect(pollRequests([a, b, untitled], writes).map((r) => r.path)).toEqual(['/p/a.cbs', '/p/b.cbs']);
  });

  it('drops an answer read before our save finished', () => {
    const writes = new WriteTracker(pathKey);
    const [request] = pollRequests([a], writes);
    // The save starts and ends while the read is on its way; the read still shows the old bytes.
    writes.begin('/p/a.cbs');
    writes.end('/p/a.cbs');
    const afterSave = { ...a, content: 'new', savedContent: 'new' };
    expect(applyPollAnswer([afterSave], request, 'old', writes)).toBeNull();
  });

  it('drops answers for documents closed or saved elsewhere meanwhile', () => {
    const writes = new WriteTracker(pathKey);
    const [request] = pollRequests([a], writes);
    expect(applyPollAnswer([b], request, 'changed', writes)).toBeNull();
    expect(applyPollAnswer([{ ...a, path: '/q/a.cbs' }], request, 'changed', writes)).toBeNull();
    expect(applyPollAnswer([a, b], request, 'changed', writes)?.[0].externalContent).toBe('changed');
  });
});

describe('read failures', () => {
  it('reports the second failure in a row once, and again after a success', () => {
    const tracker = new ReadFailureTracker();
    expect([tracker.failed('a'), tracker.failed('a'), tracker.failed('a')]).toEqual([false, true, false]);
    tracker.succeeded('a');
    expect([tracker.failed('a'), tracker.failed('a')]).toEqual([false, true]);
  });
});
