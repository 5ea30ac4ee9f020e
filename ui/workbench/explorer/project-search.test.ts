// Project search with options and replace in files, against a recording core.
import { beforeEach, describe, expect, it, vi } from 'vitest';

const disk = new Map<string, string>();
const writes: string[] = [];
vi.mock('../../bridge/bridge', () => ({
  shellMode: 'desktop',
  errorText: String,
  invoke: vi.fn(async (name: string, args: Record<string, unknown>) => {
    if (name === 'read_source_file') {
      const text = disk.get(args.path as string);
      if (text === undefined) throw `${args.path}: No such file or directory (os error 2)`;
      return text;
    }
    if (name === 'save_source_file') {
      writes.push(args.path as string);
      disk.set(args.path as string, args.content as string);
      return null;
    }
    if (name === 'search_project_files') {
      // The core's plain search, enough for these files: which ones hold the text.
      const query = String(args.query).toLowerCase();
      const files = [...disk].filter(([path, text]) => path.startsWith('/p/') && text.toLowerCase().includes(query));
      return { total: files.length, truncated: false, files: files.map(([path]) => ({ path: path.slice(3), matches: [{ line: 1, column: 1, length: 1, count: 1, text: '' }] })) };
    }
    throw `unexpected command ${name}`;
  }),
}));

const search = await import('./project-search');
const { resetProjectState, setProjectFiles } = await import('../project/project-store');
const store = await import('../documents/document-store');
const { fileDocument } = await import('../documents/document-model');
const { clearOutput, outputEntries } = await import('../shell/output-log');

const PROJECT = '/p/game.glimby';
const log = () => outputEntries().map((entry) => `${entry.kind}: ${entry.text}`);
const found = () => search.getSearchState().result?.files.map((file) => [file.path, file.matches.map((match) => match.line)]);

beforeEach(() => {
  disk.clear();
  writes.length = 0;
  clearOutput();
  search.resetSearchState();
  resetProjectState();
  store.resetDocumentState();
  disk.set('/p/src/main.cbs', 'score = 0\nscores = 1\n');
  disk.set('/p/src/hud.cbi', 'PRINT score\n');
  disk.set('/p/notes.txt', 'score\n');
  setProjectFiles(['notes.txt', 'src/hud.cbi', 'src/main.cbs', '.hidden/x.cbs']);
});

describe('searching with options', () => {
  it('matches whole words and regular expressions in the files, skipping hidden ones', async () => {
    disk.set('/p/.hidden/x.cbs', 'score\n');
    await search.searchProject(PROJECT, 'score', { matchCase: false, wholeWord: true, regex: false });
    expect(found()).toEqual([['notes.txt', [1]], ['src/hud.cbi', [1]], ['src/main.cbs', [1]]]);
    await search.searchProject(PROJECT, 'scores?\\s=\\s1', { matchCase: false, wholeWord: false, regex: true });
    expect(found()).toEqual([['src/main.cbs', [2]]]);
    expect(log().at(-1)).toBe('info: 1 result in 1 file for "scores?\\s=\\s1".');
  });

  it('refuses a broken regular expression with its reason', async () => {
    await search.searchProject(PROJECT, '(score', { matchCase: false, wholeWord: false, regex: true });
    expect(log()).toEqual([expect.stringMatching(/^error: Search failed: The regular expression \(score is not valid/)]);
  });

  it('follows the project files: a rename refreshes the results without a new log line', async () => {
    const stop = search.startSearchRefresh();
    await search.searchProject(PROJECT, 'score', { matchCase: false, wholeWord: true, regex: false });
    disk.set('/p/src/status.cbi', disk.get('/p/src/hud.cbi')!);
    disk.delete('/p/src/hud.cbi');
    setProjectFiles(['notes.txt', 'src/main.cbs', 'src/status.cbi']);
    await vi.waitFor(() => expect(found()).toEqual([['notes.txt', [1]], ['src/main.cbs', [1]], ['src/status.cbi', [1]]]));
    expect(log()).toHaveLength(1);
    stop();
  });
});

describe('replace in files', () => {
  it('changes only the ticked files, an open one in its editor, and Undo replace puts them back', async () => {
    store.updateDocumentState(() => ({ projectPath: PROJECT, documents: [fileDocument('/p/src/main.cbs', disk.get('/p/src/main.cbs')!, PROJECT)], activeId: 'file:/p/src/main.cbs' }));
    await search.searchProject(PROJECT, 'score', { matchCase: false, wholeWord: true, regex: false });
    search.setReplacement('points');
    await search.previewReplace();
    expect(search.getSearchState().replace.preview?.map((file) => [file.path, file.lines])).toEqual([
      ['notes.txt', [{ line: 1, before: 'score', after: 'points' }]],
      ['src/hud.cbi', [{ line: 1, before: 'PRINT score', after: 'PRINT points' }]],
      ['src/main.cbs', [{ line: 1, before: 'score = 0', after: 'points = 0' }]],
    ]);
    // Nothing is ticked until the user ticks it.
    await search.applyReplace();
    expect(writes).toEqual([]);

    search.toggleReplaceFile('src/hud.cbi', true);
    search.toggleReplaceFile('src/main.cbs', true);
    await search.applyReplace();
    expect(writes).toEqual(['/p/src/hud.cbi']);
    expect(disk.get('/p/src/hud.cbi')).toBe('PRINT points\n');
    expect(disk.get('/p/notes.txt')).toBe('score\n');
    // The open file changes in the editor and waits to be saved.
    expect(disk.get('/p/src/main.cbs')).toBe('score = 0\nscores = 1\n');
    expect(store.getDocumentState().documents[0].content).toBe('points = 0\nscores = 1\n');
    expect(log()).toContain('success: Replaced 2 matches in 2 files. 1 open file changed in the editor and is not saved yet.');

    await search.undoReplace();
    expect(disk.get('/p/src/hud.cbi')).toBe('PRINT score\n');
    expect(store.getDocumentState().documents[0].content).toBe('score = 0\nscores = 1\n');
    expect(log().at(-1)).toBe('success: Undid the replacement in 2 files.');
  });

  it('leaves a file alone on Undo replace when it changed after the replacement', async () => {
    await search.searchProject(PROJECT, 'score', { matchCase: true, wholeWord: false, regex: false });
    search.setReplacement('points');
    await search.previewReplace();
    search.toggleReplaceFile('notes.txt', true);
    await search.applyReplace();
    disk.set('/p/notes.txt', 'edited by hand\n');
    await search.undoReplace();
    expect(disk.get('/p/notes.txt')).toBe('edited by hand\n');
    expect(log()).toContain('info: notes.txt changed after the replacement, so Undo replace left it alone.');
  });
});
