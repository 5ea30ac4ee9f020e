import { afterEach, describe, expect, it } from 'vitest';
import { setWorkspaceHooks } from '../documents/workspace-hooks';
import { dropBrowserFiles } from './drag-drop';
import { clearOutput, outputEntries } from './output-log';

const lines = () => outputEntries().map((entry) => `${entry.kind}: ${entry.text}`);

describe('browser preview drops of music files', () => {
  afterEach(() => {
    setWorkspaceHooks({ handMusicBytesToWorkshop: undefined });
    clearOutput();
  });

  it('reads each music file and hands its bytes to the Music Workshop, one line each', async () => {
    const handed: Array<[string, number[]]> = [];
    setWorkspaceHooks({ handMusicBytesToWorkshop: (name, bytes) => (handed.push([name, [...bytes]]), true) });
    await dropBrowserFiles([new File([new Uint8Array([1, 2, 3])], 'intro.mod'), new File([new Uint8Array([9])], 'hit.wav')]);
    expect(handed).toEqual([
      ['intro.mod', [1, 2, 3]],
      ['hit.wav', [9]],
    ]);
    expect(lines()).toEqual(['info: Reading intro.mod into the Music Workshop.', 'info: Reading hit.wav into the Music Workshop.']);
  });

  it('leaves the reading line out when the workshop is switched off (it logs its own message)', async () => {
    setWorkspaceHooks({ handMusicBytesToWorkshop: () => false });
    await dropBrowserFiles([new File([new Uint8Array([1])], 'intro.mod')]);
    expect(lines()).toEqual([]);
  });
});
