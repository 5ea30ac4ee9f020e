import { beforeEach, describe, expect, it } from 'vitest';
import { fitBottomPanel, getLayout, resetBottomShare, selectBottomTab, setBottomHeight, showBottomTab, toggleBottomPanel, updateLayout } from './layout-state';
import { log } from './output-log';

beforeEach(() => {
  resetBottomShare();
  updateLayout({ bottomTab: 'output', bottomExpanded: true, bottomCollapsedByUser: false, bottomHeight: 190 });
});

describe('the bottom panel', () => {
  it('stays collapsed when the user collapsed it, whatever logs or builds, until the user opens it', () => {
    toggleBottomPanel();
    log('info', 'a line');
    showBottomTab('problems');
    expect(getLayout()).toMatchObject({ bottomExpanded: false, bottomTab: 'problems' });
    selectBottomTab('output');
    expect(getLayout().bottomExpanded).toBe(true);
    toggleBottomPanel();
    toggleBottomPanel();
    updateLayout({ bottomExpanded: false });
    // Collapsed by the workbench rather than the user: a new line opens it.
    log('info', 'another line');
    expect(getLayout().bottomExpanded).toBe(true);
  });

  it('keeps its share of the workspace as the window grows and shrinks', () => {
    fitBottomPanel(600);
    setBottomHeight(240);
    fitBottomPanel(900);
    expect(getLayout().bottomHeight).toBe(360);
    fitBottomPanel(450);
    expect(getLayout().bottomHeight).toBe(180);
  });
});
