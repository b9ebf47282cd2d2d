"""The rows of the end-to-end comparison.

Every module in this folder defines CHECKS, a list of functions check(sample) that answer a list of
failure texts (empty when the saved document agrees with InDesign's exports). A sample (see
convert_samples.Sample) has: stem, doc (the saved JSON), idml (an idml.Idml or None), pdf and
picture (paths or None), log (the plug-in's log text) and dump (vorndump's JSON view of the
.indd file, what the reader sees, or None). Modules are loaded in name order, so
each builder area adds a file of its own."""
