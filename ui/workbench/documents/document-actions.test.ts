// The document actions against a fake disk: what they write, what they log, and the
// disk poll's handling of our own saves.
import { beforeEach, describe, expect, it, vi } from 'vitest';

const disk = new Map<string, string>();
const pendingWrites: { path: string; release: () => void }[] = [];
let holdWrites = false;
const dialogAnswers: (string | string[] | null)[] = [];
const shellCalls: { name: string; args?: object }[] = [];

vi.mock('../../bridge/bridge', () => ({
  shellMode: 'desktop',
  errorText: String,
  invoke: vi.fn(async (name: string, args: { path: string; content?: string }) => {
    if (name === 'read_source_file') {
      if (args.path.endsWith('.latin1.txt')) throw `${args.path}: stream did not contain valid UTF-8`;
      const text = disk.get(args.path);
      if (text === undefined) throw `${args.path}: No such file or directory (os error 2)`;
      return text;
    }
    if (name === 'save_source_file') {
      if (args.path.startsWith('/readonly/')) throw 'Permission denied (os error 13)';
      if (holdWrites) await new Promise<void>((release) => pendingWrites.push({ path: args.path, release }));
      disk.set(args.path, args.content!);
      return null;
    }
    throw `unexpected command ${name}`;
  }),
}));
vi.mock('../../bridge/shell-events', () => ({
  onShellEvent: () => () => {},
  shellRequest: vi.fn(async (name: string, args?: object) => {
    shellCalls.push({ name, args });
    return null;
  }),
}));
vi.mock('../shell/dialogs', () => ({
  openFileDialog: vi.fn(async () => {
    const answer = dialogAnswers.shift();
    return answer === undefined || answer === null ? null : ([] as string[]).concat(answer);
  }),
  saveFileDialog: vi.fn(async () => (dialogAnswers.shift() as string | null | undefined) ?? null),
}));

const { clearOutput, outputEntries } = await import('../shell/output-log');
const { writesInFlight } = await import('../shell/write-guard');
const actions = await import('./document-actions');
const store = await import('./document-store');
const { setAsker, setChoiceAsker, setSaveAsker } = await import('./ask-user');
const { pollDocumentsNow } = await import('./disk-poller');
const { answerUnsavedDialog, toggleUnsavedRow } = await import('./unsaved-changes');
const { handleCloseRequest } = await import('./close-guard');
const { setWorkspaceHooks } = await import('./workspace-hooks');

const lines = () => outputEntries().map((entry) => `${entry.kind}: ${entry.text}`);
const documents = () => store.getDocumentState().documents;
const byName = (name: string) => documents().find((d) => d.name === name)!;
const edit = (name: string, text: string) => actions.setDocumentContent(byName(name).id, text);
const questions: string[] = [];
const saveQuestions: string[] = [];
const saveChoices: ('save' | 'discard' | 'cancel')[] = [];
let answerYes = true;

beforeEach(() => {
  disk.clear();
  dialogAnswers.length = 0;
  shellCalls.length = 0;
  questions.length = 0;
  holdWrites = false;
  answerYes = true;
  store.resetDocumentState();
  clearOutput();
  setAsker(async (question) => {
    questions.push(question);
    return answerYes;
  });
  saveQuestions.length = 0;
  saveChoices.length = 0;
  setSaveAsker(async (question) => {
    saveQuestions.push(question);
    return saveChoices.shift() ?? 'cancel';
  });
  disk.set('/p/a.cbs', 'print "a"\n');
  disk.set('/p/b.cbs', 'print "b"\n');
});

describe('opening files', () => {
  it('appends the files, makes the last one active and says so', async () => {
    await actions.openTextFiles(['/p/a.cbs', '/p/b.cbs', '/p/song.sid']);
    expect(documents().map((d) => d.id)).toEqual(['file:/p/a.cbs', 'file:/p/b.cbs']);
    expect(store.getDocumentState().activeId).toBe('file:/p/b.cbs');
    expect(lines()).toEqual(['success: Opened 2 text files.']);
  });

  it('logs an unreadable file and opens the rest', async () => {
    disk.set('/p/old.latin1.txt', '');
    await actions.openTextFiles(['/p/old.latin1.txt', '/p/a.cbs']);
    expect(documents().map((d) => d.name)).toEqual(['a.cbs']);
    expect(lines()).toEqual([
      'error: Could not open old.latin1.txt: /p/old.latin1.txt: stream did not contain valid UTF-8',
      'success: Opened /p/a.cbs',
    ]);
  });

  it('refreshes a clean reopened file and keeps the edits of a dirty one', async () => {
    await actions.openTextFiles(['/p/a.cbs', '/p/b.cbs']);
    edit('b.cbs', 'my edit');
    disk.set('/p/a.cbs', 'new a');
    disk.set('/p/b.cbs', 'new b');
    clearOutput();
    await actions.openTextFiles(['/p/a.cbs', '/p/b.cbs']);
    expect(documents()).toHaveLength(2);
    expect(byName('a.cbs')).toMatchObject({ content: 'new a', savedContent: 'new a' });
    expect(byName('b.cbs')).toMatchObject({ content: 'my edit', savedContent: 'print "b"\n' });
    expect(lines()[0]).toBe('info: b.cbs has unsaved edits, so the version on disk was not loaded.');
  });

  it('keeps two files whose names differ only in case apart, on Linux', async () => {
    disk.set('/p/README.md', 'upper');
    disk.set('/p/Readme.md', 'mixed');
    await actions.openTextFiles(['/p/README.md']);
    await actions.openTextFiles(['/p/Readme.md']);
    expect(documents().map((d) => [d.name, d.content])).toEqual([
      ['README.md', 'upper'],
      ['Readme.md', 'mixed'],
    ]);
    edit('Readme.md', 'mixed, edited');
    await actions.saveActive();
    expect(disk.get('/p/Readme.md')).toBe('mixed, edited');
    expect(disk.get('/p/README.md')).toBe('upper');

    // New file at a name that differs only in case from an open one creates it.
    dialogAnswers.push('/p/A.cbs');
    await actions.openTextFiles(['/p/a.cbs']);
    await actions.newDocument();
    expect(disk.get('/p/A.cbs')).toBe('');
    expect(lines().at(-1)).toBe('success: Created /p/A.cbs');
  });

  it('hints when nothing openable was given', async () => {
    await actions.openTextFiles(['/p/picture.png']);
    expect(lines()).toEqual(['info: Drop a text source, C64 sprite, charset, tile map, or shape set file here.']);
  });
});

describe('saving', () => {
  it('writes the text and marks the document saved', async () => {
    await actions.openPath('/p/a.cbs');
    edit('a.cbs', 'print "changed"\n');
    await actions.saveActive();
    expect(disk.get('/p/a.cbs')).toBe('print "changed"\n');
    expect(byName('a.cbs').savedContent).toBe('print "changed"\n');
    expect(lines().at(-1)).toBe('success: Saved /p/a.cbs');
    expect(writesInFlight()).toBe(0);
  });

  it('keeps the edits and the dirty mark when the write fails', async () => {
    disk.set('/readonly/a.cbs', 'x');
    await actions.openPath('/readonly/a.cbs');
    edit('a.cbs', 'y');
    await actions.saveActive();
    expect(byName('a.cbs')).toMatchObject({ content: 'y', savedContent: 'x' });
    expect(lines().at(-1)).toBe('error: Could not save file: Permission denied (os error 13)');
  });

  it('gives a new file its place through the save dialog', async () => {
    dialogAnswers.push('/p/untitled.cbs');
    await actions.newDocument();
    expect(disk.get('/p/untitled.cbs')).toBe('');
    expect(lines().at(-1)).toBe('success: Created /p/untitled.cbs');
    edit('untitled.cbs', 'print 1');
    dialogAnswers.push('/p/renamed.cbs');
    await actions.saveActiveAs();
    expect(documents().map((d) => d.id)).toEqual(['file:/p/renamed.cbs']);
    expect(store.getDocumentState().activeId).toBe('file:/p/renamed.cbs');
    expect(disk.get('/p/renamed.cbs')).toBe('print 1');
  });
});

describe('closing tabs', () => {
  it('asks Save, Don\'t Save or Cancel for each edited tab; Cancel keeps everything', async () => {
    await actions.openTextFiles(['/p/a.cbs', '/p/b.cbs']);
    edit('a.cbs', 'edited a');
    edit('b.cbs', 'edited b');
    saveChoices.push('cancel');
    await actions.runTabMenuAction('closeAll');
    expect(saveQuestions).toEqual(['a.cbs has changes that are not saved. Save them before the tab closes?']);
    expect(documents()).toHaveLength(2);
    // Save writes a.cbs and closes it; Don't Save drops b.cbs's edits.
    saveChoices.push('save', 'discard');
    await actions.runTabMenuAction('closeAll');
    expect(documents()).toEqual([]);
    expect(disk.get('/p/a.cbs')).toBe('edited a');
    expect(disk.get('/p/b.cbs')).toBe('print "b"\n');
  });

  it('keeps the tab and its edits when its Save fails', async () => {
    disk.set('/readonly/x.cbs', 'old');
    await actions.openTextFiles(['/readonly/x.cbs']);
    edit('x.cbs', 'mine');
    saveChoices.push('save');
    expect(await actions.closeDocument(byName('x.cbs').id)).toBe(false);
    expect(byName('x.cbs').content).toBe('mine');
    expect(lines().at(-1)).toBe('error: Could not save file: Permission denied (os error 13)');
  });
});

describe('saving over a change made outside', () => {
  const choices: string[] = [];
  const asked: string[] = [];
  beforeEach(() => {
    choices.length = 0;
    asked.length = 0;
    setChoiceAsker(async (question) => (asked.push(question.title), choices.shift() ?? question.cancel));
  });

  async function conflict() {
    await actions.openTextFiles(['/p/b.cbs']);
    edit('b.cbs', 'mine');
    disk.set('/p/b.cbs', 'theirs');
    await pollDocumentsNow();
    expect(byName('b.cbs').externalContent).toBe('theirs');
  }

  it.each([
    ['cancel', 'theirs', 'mine'],
    ['overwrite', 'mine', 'mine'],
    ['reload', 'theirs', 'theirs'],
  ])('%s: the disk holds %s and the editor %s', async (choice, onDisk, inEditor) => {
    await conflict();
    choices.push(choice);
    await actions.saveActive();
    expect(asked).toEqual(['b.cbs changed outside']);
    expect(disk.get('/p/b.cbs')).toBe(onDisk);
    expect(byName('b.cbs').content).toBe(inEditor);
  });

  it('asks in the unsaved-changes step too, and a reload lets the switch go ahead', async () => {
    await conflict();
    choices.push('reload');
    const step = actions.confirmWorkspaceSwitch();
    answerUnsavedDialog('save');
    expect(await step).toBe(true);
    expect(asked).toEqual(['b.cbs changed outside']);
    expect(disk.get('/p/b.cbs')).toBe('theirs');
  });
});

describe('the disk poll', () => {
  it('shows a change made outside, and nothing for our own save', async () => {
    await actions.openTextFiles(['/p/a.cbs', '/p/b.cbs']);
    disk.set('/p/b.cbs', 'from outside');
    await pollDocumentsNow();
    expect(byName('b.cbs').externalContent).toBe('from outside');
    expect(byName('a.cbs').externalContent).toBeUndefined();

    edit('a.cbs', 'ours');
    holdWrites = true;
    const saving = actions.saveDocumentForStep(byName('a.cbs').id);
    await vi.waitFor(() => expect(pendingWrites).toHaveLength(1));
    // The bytes are on disk but the write has not answered yet: the poll must leave a.cbs alone.
    disk.set('/p/a.cbs', 'ours');
    await pollDocumentsNow();
    expect(byName('a.cbs').externalContent).toBeUndefined();
    pendingWrites.shift()!.release();
    await saving;
    await pollDocumentsNow();
    expect(byName('a.cbs')).toMatchObject({ savedContent: 'ours', externalContent: undefined });
  });

  it('reports a file that stays gone once, keeping its text', async () => {
    await actions.openPath('/p/a.cbs');
    disk.delete('/p/a.cbs');
    await pollDocumentsNow();
    expect(lines().filter((line) => line.startsWith('error'))).toEqual([]);
    await pollDocumentsNow();
    await pollDocumentsNow();
    expect(lines().filter((line) => line.startsWith('error'))).toEqual([
      'error: Could not read a.cbs from disk: /p/a.cbs: No such file or directory (os error 2). Its text stays open in the editor; Save writes it back.',
    ]);
    expect(byName('a.cbs').content).toBe('print "a"\n');
  });
});

describe('the unsaved-changes step', () => {
  it('goes ahead at once with nothing dirty and clears the workspace', async () => {
    await actions.openPath('/p/a.cbs');
    expect(await actions.confirmWorkspaceSwitch()).toBe(true);
    expect(documents()).toEqual([]);
    expect(store.getDocumentState().activeId).toBeNull();
  });

  it('saves the ticked files, discards the unticked ones', async () => {
    await actions.openTextFiles(['/p/a.cbs', '/p/b.cbs']);
    edit('a.cbs', 'keep me');
    edit('b.cbs', 'drop me');
    const step = actions.confirmWorkspaceSwitch('opening Other.glimby');
    const dialog = store.getDocumentState().unsavedDialog!;
    expect(dialog.heading).toBe('Save changes before opening Other.glimby?');
    toggleUnsavedRow(byName('b.cbs').id);
    answerUnsavedDialog('save');
    expect(await step).toBe(true);
    expect(disk.get('/p/a.cbs')).toBe('keep me');
    expect(disk.get('/p/b.cbs')).toBe('print "b"\n');
    expect(documents()).toEqual([]);
  });

  it('cancels the whole switch when an unsaved file gets no place, or when asked again', async () => {
    dialogAnswers.push('/p/untitled.cbs');
    await actions.newDocument();
    edit('untitled.cbs', 'text');
    await actions.openPath('/p/a.cbs');
    edit('a.cbs', 'edited');
    // Make the new file pathless again, as in the browser preview.
    store.updateDocumentState((s) => ({ documents: s.documents.map((d) => (d.name === 'untitled.cbs' ? { ...d, path: null, id: 'untitled:untitled.cbs' } : d)) }));

    const first = actions.confirmWorkspaceSwitch();
    const second = actions.confirmWorkspaceSwitch();
    expect(await first).toBe(false);
    dialogAnswers.push(null);
    answerUnsavedDialog('save');
    expect(await second).toBe(false);
    expect(documents()).toHaveLength(2);
    expect(disk.get('/p/a.cbs')).toBe('print "a"\n');
  });
});

describe('closing the window', () => {
  it('asks first while a document is dirty, saves, then closes', async () => {
    await actions.openPath('/p/a.cbs');
    edit('a.cbs', 'last words');
    const closing = handleCloseRequest();
    expect(store.getDocumentState().unsavedDialog?.heading).toBe('Save changes before closing GlimbyStudio?');
    expect(shellCalls.map((call) => call.name)).not.toContain('shell.close_window');
    answerUnsavedDialog('save');
    await closing;
    expect(disk.get('/p/a.cbs')).toBe('last words');
    expect(shellCalls.map((call) => call.name)).toContain('shell.close_window');
  });

  it('lists the workshops holding unsaved work beside the documents, and saves the ticked ones', async () => {
    const done: string[] = [];
    const work = (id: string, name: string, saves = true) => ({
      id,
      name,
      detail: 'Not saved yet — you will be asked where to put it',
      save: async () => (done.push(`save ${name}`), saves),
      discard: () => done.push(`discard ${name}`),
    });
    let listed = [work('workshop:sidMusic', 'SID Music Workshop'), work('workshop:shapes', 'Portable Shapes Editor')];
    setWorkspaceHooks({ unsavedWork: () => listed });
    try {
      // Nothing in a document: the workshops alone make the question.
      const closing = handleCloseRequest();
      const dialog = store.getDocumentState().unsavedDialog!;
      expect(dialog.rows.map((row) => [row.name, row.detail])).toEqual([
        ['SID Music Workshop', 'Not saved yet — you will be asked where to put it'],
        ['Portable Shapes Editor', 'Not saved yet — you will be asked where to put it'],
      ]);
      toggleUnsavedRow('workshop:shapes');
      answerUnsavedDialog('save');
      await closing;
      // The unticked one is left as it is: the window takes it, and a failed close keeps it.
      expect(done).toEqual(['save SID Music Workshop']);
      expect(shellCalls.map((call) => call.name)).toContain('shell.close_window');

      // A save abandoned in its dialog keeps the window open.
      done.length = 0;
      shellCalls.length = 0;
      listed = [work('workshop:sidMusic', 'SID Music Workshop', false)];
      const again = handleCloseRequest();
      answerUnsavedDialog('save');
      await again;
      expect(done).toEqual(['save SID Music Workshop']);
      expect(shellCalls.map((call) => call.name)).not.toContain('shell.close_window');
    } finally {
      setWorkspaceHooks({ unsavedWork: undefined });
    }
  });

  it("lets an unticked workshop go when a project switch goes ahead", async () => {
    const done: string[] = [];
    setWorkspaceHooks({ unsavedWork: () => [{ id: 'workshop:shapes', name: 'Portable Shapes Editor', detail: '', save: async () => true, discard: () => done.push('discard') }] });
    try {
      const step = actions.confirmWorkspaceSwitch();
      answerUnsavedDialog('discard');
      expect(await step).toBe(true);
      expect(done).toEqual(['discard']);
    } finally {
      setWorkspaceHooks({ unsavedWork: undefined });
    }
  });

  it("closes without saving on Don't Save", async () => {
    await actions.openPath('/p/a.cbs');
    edit('a.cbs', 'gone');
    const closing = handleCloseRequest();
    answerUnsavedDialog('discard');
    await closing;
    expect(disk.get('/p/a.cbs')).toBe('print "a"\n');
    expect(shellCalls.map((call) => call.name)).toContain('shell.close_window');
  });

  it('stays open on Cancel', async () => {
    await actions.openPath('/p/a.cbs');
    edit('a.cbs', 'unsaved');
    const closing = handleCloseRequest();
    answerUnsavedDialog('cancel');
    await closing;
    expect(shellCalls.map((call) => call.name)).not.toContain('shell.close_window');
    expect(byName('a.cbs').content).toBe('unsaved');
  });
});
